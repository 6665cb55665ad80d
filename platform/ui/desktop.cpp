#include "platform/ui/desktop.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/programs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace telvo {
namespace {

// Many desktops mute the bell, so it can be traced: QT_LOGGING_RULES=telvo.beep.debug=true.
Q_LOGGING_CATEGORY(BeepLog, "telvo.beep", QtInfoMsg)

// Dynamic properties of a placed window.
/// The frame's place that the program asked for, which a saved place keeps (`QRect`; no size where only moved).
constexpr auto AskedPlace = "telvo.askedPlace";
/// Where the window was put instead, to be within the available area: its frame's top left and its client size, which
/// stay the same when the window manager's frame turns out other than expected.
constexpr auto KeptPlace = "telvo.keptPlace";
/// The place that was stored, where the program's own rule moved it before asking for it (`QRect`; no size where
/// only a position was stored). A saved place gives it while the window stands where it was put.
constexpr auto StoredPlace = "telvo.storedPlace";
/// Its layout may size it anew, and it stood within the available area as that was asked for.
constexpr auto LaidOutWithin = "telvo.laidOutWithin";
/// Only moved, never shrunk, to be on screen.
constexpr auto KeepsClientSize = "telvo.keepsClientSize";
/// The asked place has been given to the framed window; later showings keep it where it is.
constexpr auto AskedPlaceGiven = "telvo.askedPlaceGiven";
/// Was a plain window before it was kept above the program's own.
constexpr auto MadeTool = "telvo.madeTool";
/// Where the window last stood wholly on a screen, as `PlaceOf` gives it.
constexpr auto LastPlaceOnScreen = "telvo.lastPlaceOnScreen";
/// Stays above the program's own windows.
constexpr auto AboveOwnWindows = "telvo.aboveOwnWindows";

/// How long after its first showing a window's frame may still be moved by the window manager's late news.
constexpr std::chrono::milliseconds SettlingTime{1000};

/// What a title bar holds besides the title: its icon, its buttons and their gaps.
constexpr int TitleBarExtras = 110;

/// The last frame seen around a window, which the window manager gives the next alike.
QMargins lastFrameMargins;

QSize Grown(QSize size, const QMargins& margins)
{
    return size.grownBy(margins);
}

bool IsPlacedWindow(const QWidget& window)
{
    if (!window.isWindow())
        return false;
    switch (window.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow:
    case Qt::ForeignWindow:
        return false;
    default:
        return true;
    }
}

QWidget* MainWindowOfProgram(const QWidget& besides)
{
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &besides || !window->isVisible() || window->property(AboveOwnWindows).toBool() ||
            window->windowType() != Qt::Window)
            continue;
        if (qobject_cast<QMainWindow*>(window))
            return window;
        if (!found)
            found = window;
    }
    return found;
}

/// Where the window that `window` opens over stands, so that a box shows on the monitor that the operator works on: its
/// parent, else the active window, else the program's main window; else where `window` itself would open.
QRect PlaceOfOwner(const QWidget& window)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    for (const QWidget* candidate :
         std::initializer_list<const QWidget*>{owner, QApplication::activeWindow(), MainWindowOfProgram(window)}) {
        if (candidate && candidate != &window && candidate->isVisible())
            return candidate->frameGeometry();
    }
    return window.screen()->geometry();
}

/// Where a window stands: its frame's top left and its client size.
QRect StandingOf(const QWidget& window)
{
    return {window.pos(), window.size()};
}

/// Where the frame should go: as near `frame` as keeps it within the available area, and no larger than that unless
/// the window keeps its client size.
QRect Kept(const QWidget& window, const QRect& frame, const QMargins& margins)
{
    const QRect area = AvailableAreaFor(frame);
    QSize size = frame.size();
    if (!window.property(KeepsClientSize).toBool()) {
        const QSize room = area.size().shrunkBy(margins);
        size = Grown(window.size().boundedTo(room).expandedTo(window.minimumSize()), margins);
    }
    const auto within = [](int place, int lowest, int room, int length) {
        return std::max(lowest, std::min(place, lowest + room - length));
    };
    return {QPoint(within(frame.x(), area.x(), area.width(), size.width()),
                   within(frame.y(), area.y(), area.height(), size.height())),
            size};
}

/// Moves and sizes a window so that its frame lies where it was asked to, within the available area.
void Keep(QWidget& window)
{
    if (window.isMaximized() || window.isFullScreen() || window.isMinimized())
        return;
    const QMargins margins = FrameMarginsOf(window);
    const bool give = window.property(AskedPlace).isValid() && !window.property(AskedPlaceGiven).toBool();
    const QRect asked = give ? window.property(AskedPlace).toRect() : QRect();
    if (!asked.isEmpty() && !window.property(KeepsClientSize).toBool()) {
        const QSize client = asked.size().shrunkBy(margins).expandedTo(window.minimumSize());
        if (client != window.size())
            window.resize(client);
    }
    const QRect wanted(give ? asked.topLeft() : window.pos(), Grown(window.size(), margins));
    const QRect kept = Kept(window, wanted, margins);
    const QSize client = kept.size().shrunkBy(margins);
    if (client != window.size())
        window.resize(client);
    if (kept.topLeft() != window.pos())
        window.move(kept.topLeft());
    // What the program asked for stays the saved place for as long as the window stands where it was put instead.
    if (give)
        window.setProperty(KeptPlace,
                           kept != (asked.isEmpty() ? wanted : asked) || window.property(StoredPlace).isValid()
                               ? QVariant(StandingOf(window))
                               : QVariant());
    else if (kept != wanted)
        window.setProperty(KeptPlace, QVariant());
}

/// Keeps a window within the available area, as near the place that it was asked to take as it can, which stays its
/// saved place.
void KeepAsked(QWidget& window)
{
    window.setProperty(AskedPlaceGiven, false);
    Keep(window);
    window.setProperty(AskedPlaceGiven, true);
}

/// Widens a window to show its whole title where it can, within `area`.
void FitTitle(QWidget& window, const QRect& area)
{
    if (window.windowTitle().isEmpty() || window.isMaximized() || (window.windowFlags() & Qt::FramelessWindowHint))
        return;
    // Window managers commonly write titles in the desktop's own sans font, in bold, which is wider than the one of
    // our windows: a title measured in ours alone is cut short in the middle.
    int title = 0;
    for (QFont font : {window.font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
        font.setBold(true);
        title = std::max(title, QFontMetrics(font).horizontalAdvance(window.windowTitle()));
    }
    const int wanted = title + TitleBarExtras;
    const int room = area.width() - FrameMarginsOf(window).left() - FrameMarginsOf(window).right();
    const int width = std::min({wanted, room, window.maximumWidth()});
    if (width > window.width())
        window.resize(width, window.height());
}

/// The same within the available area of the screen where the window stands.
void FitTitle(QWidget& window)
{
    FitTitle(window, AvailableAreaFor(window.frameGeometry()));
}

/// Makes a window that is already shown transient for another. The X platform tells the window manager only as the
/// window is shown, so there the property is set here.
void MakeTransientFor(QWidget& window, QWindow& parent)
{
    QWindow* handle = window.windowHandle();
    handle->setTransientParent(&parent);
    if (QGuiApplication::platformName() != "xcb" || !handle->handle() || !parent.handle())
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const auto owner = xcb_window_t(parent.winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(handle->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(x11->connection());
}

/// Windows that the window manager may still move, each with the place that it is meant to have, for the settling time
/// from the last time it was held; a window that goes leaves at once.
class TSettlingWindows {
public:
    void Hold(QObject& owner, QWidget& window, QPoint meant)
    {
        const QObject* key = &window;
        const bool added = !FEntries.contains(key);
        const quint64 turn = ++FTurns;
        FEntries.insert(key, {meant, turn});
        if (added)
            QObject::connect(&window, &QObject::destroyed, &owner, [this, key] { FEntries.remove(key); });
        // Held again in the meantime, it stays until the later hold ends.
        QTimer::singleShot(SettlingTime, &owner, [this, key, turn] {
            if (const auto found = FEntries.constFind(key); found != FEntries.constEnd() && found->turn == turn)
                FEntries.remove(key);
        });
    }

    bool Contains(const QObject* key) const { return FEntries.contains(key); }
    QPoint Meant(const QObject* key) const { return FEntries.value(key).meant; }
    /// A new place for a window still held, for the rest of its time.
    void Update(const QObject* key, QPoint meant)
    {
        if (const auto found = FEntries.find(key); found != FEntries.end())
            found->meant = meant;
    }
    void Remove(const QObject* key) { FEntries.remove(key); }

private:
    struct Entry {
        QPoint meant;
        quint64 turn = 0;
    };
    QHash<const QObject*, Entry> FEntries;
    quint64 FTurns = 0;
};

/// Keeps each window within the available area as it is shown, once the window manager has framed it.
class TScreenKeeper : public QObject {
public:
    using QObject::QObject;

    /// Moves the windows that stood on a monitor that has gone onto a screen that remains, as they would be kept were
    /// they shown now. Each keeps the place that it was asked to take, or stood at, as its saved place, for when the
    /// monitor is back, until the operator moves it.
    void ScreenGone()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!IsPlacedWindow(*window) || !window->isVisible() || window->isMaximized() || window->isFullScreen() ||
                window->isMinimized())
                continue;
            const QRect frame(window->pos(), Grown(window->size(), FrameMarginsOf(*window)));
            if (AvailableAreaFor(frame).contains(frame))
                continue;
            const QVariant before = window->property(LastPlaceOnScreen);
            window->setProperty(AskedPlace, before.isValid() ? before.toRect() : PlaceOf(*window));
            // That place is the stored one, where the window still stood where it was put instead.
            window->setProperty(StoredPlace, QVariant());
            KeepAsked(*window);
            // The window manager may yet move it from where it stood to where only a corner shows.
            FMovedOver.Hold(*this, *window, window->pos());
        }
    }

    /// Has the windows that stay above the program's own follow the one that has become active: transient for it, the
    /// window manager keeps them above it, and only above it and the others of the program.
    void Follow(QWindow* active)
    {
        QWidget* front = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (active && window->windowHandle() == active)
                front = window;
        }
        if (!front || !front->isVisible() || front->windowType() != Qt::Window ||
            front->property(AboveOwnWindows).toBool())
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A modal window blocks the window that it is transient for, so it stays with that one.
            if (window == front || !window->property(AboveOwnWindows).toBool() || !window->isVisible() ||
                window->isModal() || !window->windowHandle() || window->windowHandle()->transientParent() == active)
                continue;
            MakeTransientFor(*window, *active);
            // Raised without being given the keyboard, since the front window was covering it.
            window->raise();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && IsPlacedWindow(*window))
                Shown(*window);
        } else if (event->type() == QEvent::Expose) {
            auto* handle = qobject_cast<QWindow*>(watched);
            if (handle && FWaiting.contains(handle) && handle->isExposed())
                Framed(*handle);
        }
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched->isWidgetType())
            NotePlace(*static_cast<QWidget*>(watched));
        if (event->type() == QEvent::Move && FMovedOver.Contains(watched)) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && !AvailableAreaFor(window->frameGeometry()).contains(window->frameGeometry()))
                KeepAsked(*window);
        } else if (event->type() == QEvent::Move && FSettling.Contains(watched)) {
            // A key may outlive its window, and a window handle at the same address gets moves too.
            if (auto* window = qobject_cast<QWidget*>(watched))
                Settled(*window);
        } else if (event->type() == QEvent::LayoutRequest) {
            // A part of the window shown or hidden, which may size it anew; the operator's sizes ask for no layout.
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isWindow() && window->isVisible() && IsPlacedWindow(*window))
                LaidOut(*window);
        } else if (event->type() == QEvent::Resize) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isWindow() && window->property(LaidOutWithin).toBool())
                Resized(*window);
        }
        return false;
    }

private:
    /// Notes a shown window within the available area whose layout may size it anew: its next size is its layout's.
    /// One that the operator has put partly off the screen stays where it is, and so does a mimic screen, whose place
    /// is a part of its design.
    static void LaidOut(QWidget& window)
    {
        const QRect frame(window.pos(), Grown(window.size(), FrameMarginsOf(window)));
        if (!window.property(KeepsClientSize).toBool() && AvailableAreaFor(frame).contains(frame))
            window.setProperty(LaidOutWithin, true);
    }

    /// Moves a window that its layout has made larger, as when a part of it is shown, back within the available area,
    /// once the resize is done. The window manager may give the new size some time after the layout asked for it.
    void Resized(QWidget& window)
    {
        window.setProperty(LaidOutWithin, QVariant());
        QTimer::singleShot(0, &window, [this, &window] {
            if (!window.isVisible() || FWaiting.contains(window.windowHandle()))
                return;
            // A window that still stands where it was put instead of its stored place keeps that as its saved place:
            // the program or the window manager sized it, not the operator, also where the window manager's word on
            // an earlier size comes late.
            const QVariant kept = window.property(KeptPlace);
            const bool wherePut =
                kept.isValid() && (FSettling.Contains(&window) || kept.toRect().topLeft() == window.pos());
            Keep(window);
            if (wherePut)
                window.setProperty(KeptPlace, StandingOf(window));
            // Where the window manager's late news may still move it, it is meant to be where it was moved in to.
            FSettling.Update(&window, window.pos());
        });
    }

    /// Notes where a window stands while it is wholly on a screen: the window manager moves a window off a monitor
    /// that goes before the program hears that it has gone.
    static void NotePlace(QWidget& window)
    {
        if (!IsPlacedWindow(window) || !window.isVisible() || window.isMaximized() || window.isFullScreen() ||
            window.isMinimized())
            return;
        const QRect frame(window.pos(), Grown(window.size(), FrameMarginsOf(window)));
        if (AvailableAreaFor(frame).contains(frame))
            window.setProperty(LastPlaceOnScreen, PlaceOf(window));
    }

    void Shown(QWidget& window)
    {
        if (window.property(AboveOwnWindows).toBool() && window.windowHandle() &&
            !window.windowHandle()->transientParent()) {
            if (QWidget* main = MainWindowOfProgram(window); main && main->windowHandle())
                window.windowHandle()->setTransientParent(main->windowHandle());
        }
        FitTitle(window);
        QWindow* handle = window.windowHandle();
        if (!handle || FWaiting.contains(handle))
            return;
        FWaiting.insert(handle, &window);
        connect(handle, &QObject::destroyed, this, [this, handle] { FWaiting.remove(handle); });
    }

    void Framed(QWindow& handle)
    {
        const QPointer<QWidget> window = FWaiting.take(&handle);
        disconnect(&handle, &QObject::destroyed, this, nullptr);
        if (!window)
            return;
        const bool placed = window->property(AskedPlace).isValid() && !window->property(AskedPlaceGiven).toBool();
        Keep(*window);
        window->setProperty(AskedPlaceGiven, true);
        if (!placed && !window->property(KeptPlace).isValid())
            return;
        // Until the window manager has told where it really put the frame, the place reported is the one asked for.
        FSettling.Hold(*this, *window, window->pos());
    }

    /// Puts the frame where it was meant to go, if the window manager put the client area there instead, as it does
    /// with a window that existed before its frame was known. Any other move is the operator's, or the program's.
    void Settled(QWidget& window)
    {
        const QPoint meant = FSettling.Meant(&window);
        const QMargins margins = FrameMarginsOf(window);
        if (window.pos() == meant - QPoint(margins.left(), margins.top()) && !window.isMaximized() &&
            !window.isFullScreen()) {
            FSettling.Remove(&window);
            window.move(meant);
        }
    }

    QHash<QWindow*, QPointer<QWidget>> FWaiting;
    TSettlingWindows FSettling;
    /// Windows moved over from a monitor that has gone, for as long as the window manager may still move them.
    TSettlingWindows FMovedOver;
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

QString HelpPageFor(const QString& path)
{
    const QString page =
        ExtensionOf(path).compare(".hlp", Qt::CaseInsensitive) == 0 ? WithExtension(path, ".html") : path;
    QStringList candidates{ProgramFile(page)};
    // Pages are installed with the programs, which need not be where the settings and data are.
    QString relative = QString(page).replace('\\', '/');
    if (!QDir::isRelativePath(relative)) {
        const QString inside = QDir(ProgramFolder()).relativeFilePath(relative);
        relative = inside.startsWith("..") ? QString() : inside;
    }
    if (!relative.isEmpty())
        candidates << ResolvePath(JoinPath(ExecutableFolder(), relative));
    if (page != path)
        candidates << ProgramFile(path);
    for (const QString& candidate : candidates) {
        if (FileExists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

bool OpenHelp(const QString& path, const QString& topic)
{
    const QString page = HelpPageFor(path);
    if (page.isEmpty())
        return false;
    if (topic.isEmpty() || !page.endsWith(".html", Qt::CaseInsensitive))
        return static_cast<bool>(OpenWithDesktop(page));
    QUrl address = QUrl::fromLocalFile(page);
    address.setFragment(topic);
    return static_cast<bool>(OpenWithDesktop(address.toString()));
}

QRect AvailableAreaFor(const QRect& place)
{
    QRect best = QApplication::primaryScreen()->availableGeometry();
    const auto overlap = [&](const QRect& screen) { return (screen & place).width() * (screen & place).height(); };
    for (const QScreen* screen : QApplication::screens()) {
        if (overlap(screen->availableGeometry()) > overlap(best))
            best = screen->availableGeometry();
    }
    return best;
}

QRect KeptOnScreen(const QRect& place)
{
    const QRect screen = AvailableAreaFor(place);
    const QSize size = place.size().boundedTo(screen.size()).expandedTo({1, 1});
    return {QPoint(std::clamp(place.x(), screen.x(), screen.x() + screen.width() - size.width()),
                   std::clamp(place.y(), screen.y(), screen.y() + screen.height() - size.height())),
            size};
}

QMargins FrameMarginsOf(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (window.isVisible()) {
        const QRect frame = window.frameGeometry();
        const QRect client = window.geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                               frame.bottom() - client.bottom());
        if (!margins.isNull()) {
            lastFrameMargins = margins;
            return margins;
        }
    }
    return lastFrameMargins;
}

QRect PlaceOf(const QWidget& window)
{
    const QMargins margins = FrameMarginsOf(window);
    const bool enlarged = window.isMaximized() || window.isFullScreen();
    const QRect place = enlarged ? QRect(window.normalGeometry().topLeft() - QPoint(margins.left(), margins.top()),
                                         Grown(window.normalGeometry().size(), margins))
                                 : QRect(window.pos(), Grown(window.size(), margins));
    const QVariant stored = window.property(StoredPlace);
    const QVariant asked = stored.isValid() ? stored : window.property(AskedPlace);
    const QVariant kept = window.property(KeptPlace);
    if (enlarged || !asked.isValid() || !kept.isValid())
        return place;
    // Where only a position was asked for, a size that the program gives the window later is no move of the operator's.
    if (asked.toRect().isEmpty())
        return kept.toRect().topLeft() == window.pos() ? QRect(asked.toRect().topLeft(), place.size()) : place;
    return kept.toRect() == StandingOf(window) ? asked.toRect() : place;
}

void RestorePlace(QWidget& window, const QRect& place)
{
    KeepWindowsOnScreen();
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QMargins margins = FrameMarginsOf(window);
    if (!place.isEmpty())
        window.resize(place.size().shrunkBy(margins).expandedTo(window.minimumSize()));
    window.setProperty(AskedPlace, place.isEmpty() ? QRect(place.topLeft(), QSize()) : place);
    window.setProperty(StoredPlace, QVariant());
    window.setProperty(KeptPlace, QVariant());
    window.setProperty(AskedPlaceGiven, false);
    if (window.isVisible()) {
        Keep(window);
        window.setProperty(AskedPlaceGiven, true);
    } else {
        const QRect wanted(place.topLeft(), Grown(window.size(), margins));
        const QRect kept = Kept(window, wanted, margins);
        window.resize(kept.size().shrunkBy(margins));
        window.move(kept.topLeft());
        if (kept != (place.isEmpty() ? wanted : place))
            window.setProperty(KeptPlace, StandingOf(window));
    }
}

void RestorePlace(QWidget& window, const QRect& place, const QRect& stored)
{
    // Where only a position counts, a size is none.
    const auto asPlace = [](const QRect& given) { return given.isEmpty() ? QRect(given.topLeft(), QSize()) : given; };
    RestorePlace(window, place);
    if (asPlace(stored) == asPlace(place))
        return;
    window.setProperty(StoredPlace, asPlace(stored));
    window.setProperty(KeptPlace, StandingOf(window));
}

void MoveFrameTo(QWidget& window, QPoint place)
{
    RestorePlace(window, QRect(place, QSize()));
}

void CentreOnScreen(QWidget& window)
{
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    // As wide as it will be once shown on the owner's screen, so that it stays in the middle.
    const QRect area = AvailableAreaFor(PlaceOfOwner(window));
    FitTitle(window, area);
    const QRect frame(window.pos(), Grown(window.size(), FrameMarginsOf(window)));
    RestorePlace(window, frame.translated(area.center() - frame.center()));
}

void KeepWindowsOnScreen()
{
    static QPointer<TScreenKeeper> keeper;
    if (!keeper && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        keeper = new TScreenKeeper(qApp);
        qApp->installEventFilter(keeper);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, keeper, &TScreenKeeper::Follow);
        // Once the screen is gone from the list, and its windows have been given to another.
        QObject::connect(qApp, &QGuiApplication::screenRemoved, keeper,
                         [] { QTimer::singleShot(0, keeper, [] { keeper->ScreenGone(); }); });
    }
}

void KeepClientSize(QWidget& window)
{
    window.setProperty(KeepsClientSize, true);
}

bool StaysAboveOwnWindows(const QWidget& window)
{
    return window.property(AboveOwnWindows).toBool();
}

void StayAboveOwnWindows(QWidget& window, bool on)
{
    KeepWindowsOnScreen();
    Qt::WindowFlags flags = window.windowFlags() & ~Qt::WindowStaysOnTopHint;
    const bool madeTool = window.property(AboveOwnWindows).toBool() && window.property(MadeTool).toBool();
    if (on && window.windowType() == Qt::Window) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
        window.setProperty(MadeTool, true);
    } else if (!on && madeTool) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
        window.setProperty(MadeTool, false);
    }
    if (flags != window.windowFlags())
        window.setWindowFlags(flags);
    window.setProperty(AboveOwnWindows, on);
    if (!on && window.windowHandle() && !window.parentWidget())
        window.windowHandle()->setTransientParent(nullptr);
    if (on && window.isVisible() && window.windowHandle() && !window.windowHandle()->transientParent()) {
        if (QWidget* main = MainWindowOfProgram(window); main && main->windowHandle())
            window.windowHandle()->setTransientParent(main->windowHandle());
    }
}

void BringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace telvo
