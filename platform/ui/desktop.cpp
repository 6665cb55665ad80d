#include "platform/ui/desktop.h"

#include "platform/core/file_names.h"
#include "platform/core/programs.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

// Waits for the first exposure of a window that was moved before it was shown, when its frame is known.
class TFramePlacer : public QObject {
public:
    TFramePlacer(QWidget& window, QPoint place) : QObject(&window), FWindow(window), FPlace(place)
    {
        window.installEventFilter(this);
    }

    /// Stops waiting, for good.
    void Retire()
    {
        FWindow.removeEventFilter(this);
        if (FHandle)
            FHandle->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FWindow && event->type() == QEvent::Show && !FHandle) {
            FHandle = FWindow.windowHandle();
            if (FHandle)
                FHandle->installEventFilter(this);
        } else if (FHandle && watched == FHandle && event->type() == QEvent::Expose && FHandle->isExposed()) {
            Retire();
            if (FWindow.pos() != FPlace)
                FWindow.move(FPlace);
        }
        return false;
    }

private:
    QWidget& FWindow;
    QPoint FPlace;
    QPointer<QWindow> FHandle;
};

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
    MoveFrameTo(window, kept.topLeft());
}

void MoveFrameTo(QWidget& window, QPoint place)
{
    window.move(place);
    if (!window.isVisible()) {
        for (QObject* child : window.children()) {
            if (auto* earlier = dynamic_cast<TFramePlacer*>(child))
                earlier->Retire();
        }
        new TFramePlacer(window, place);
    }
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
