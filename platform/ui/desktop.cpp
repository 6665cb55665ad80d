#include "platform/ui/desktop.h"

#include "platform/core/file_names.h"
#include "platform/core/programs.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace telvo {
namespace {

// Many desktops mute the bell, so it can be traced: QT_LOGGING_RULES=telvo.beep.debug=true.
Q_LOGGING_CATEGORY(BeepLog, "telvo.beep", QtInfoMsg)

QRect ScreenFor(const QRect& place)
{
    QRect best = QApplication::primaryScreen()->availableGeometry();
    const auto overlap = [&](const QRect& screen) { return (screen & place).width() * (screen & place).height(); };
    for (const QScreen* screen : QApplication::screens()) {
        if (overlap(screen->availableGeometry()) > overlap(best))
            best = screen->availableGeometry();
    }
    return best;
}

} // namespace

void Beep()
{
    qCDebug(BeepLog, "beep");
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMetaObject::invokeMethod(qApp, &QApplication::beep);
}

TWaitCursor::TWaitCursor(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(shape);
}

TWaitCursor::~TWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

bool OpenHelp(const QString& path)
{
    return static_cast<bool>(OpenWithDesktop(ProgramFile(path)));
}

QRect KeptOnScreen(const QRect& place)
{
    const QRect screen = ScreenFor(place);
    const QSize size = place.size().boundedTo(screen.size()).expandedTo({1, 1});
    return {QPoint(std::clamp(place.x(), screen.x(), screen.x() + screen.width() - size.width()),
                   std::clamp(place.y(), screen.y(), screen.y() + screen.height() - size.height())),
            size};
}

QRect PlaceOf(const QWidget& window)
{
    const bool enlarged = window.isMaximized() || window.isFullScreen();
    return enlarged ? window.normalGeometry() : QRect(window.pos(), window.size());
}

void RestorePlace(QWidget& window, const QRect& place)
{
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QSize size = place.isEmpty() ? window.size() : place.size().expandedTo(window.minimumSize());
    const QRect kept = KeptOnScreen({place.topLeft(), size});
    window.resize(kept.size());
    window.move(kept.topLeft());
}

void CentreOnScreen(QWidget& window)
{
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    RestorePlace(window,
                 window.rect().translated(window.screen()->availableGeometry().center() - window.rect().center()));
}

void BringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace telvo
