#include "platform/ui/desktop.h"
#include "platform/ui/placement.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/programs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace telvo {
namespace {

// Many desktops mute the bell, so it can be traced: QT_LOGGING_RULES=telvo.beep.debug=true.
Q_LOGGING_CATEGORY(BeepLog, "telvo.beep", QtInfoMsg)

/// Names the object that holds a window's placement record among the window's children.
constexpr auto PlacementHolderName = "telvo.placement";

/// Holds a window's placement record for as long as the window lives.
class TPlacementHolder : public QObject {
    Q_OBJECT

public:
    explicit TPlacementHolder(QWidget& window) : QObject(&window) { setObjectName(PlacementHolderName); }
    TPlacement record;
    /// The program that asked for the window, whose top window it stands over, if it has one.
    std::optional<qint64> askedBy;
    /// When the window was first shown among the program's windows, from 1: the program's main window is the oldest.
    std::uint64_t firstShown = 0;
    /// The other program's window that it stands over, as the window manager is told.
    std::unique_ptr<QWindow> othersWindow;
    /// The other program's window that had the keyboard as it was shown: the window that the operator works in.
    std::optional<WId> operatorsWindow;
    /// The keyboard goes back to that window whenever this one takes it while it appears, until the operator presses
    /// on this one; later the operator may choose it as any other, by its title bar or the keyboard.
    bool keyboardGoesBack = false;
    QDeadlineTimer handingBackUntil;

    /// Whether the keyboard, just taken by this window, goes back to the operator's window.
    bool HandsBack()
    {
        keyboardGoesBack = keyboardGoesBack && operatorsWindow && !handingBackUntil.hasExpired();
        return keyboardGoesBack;
    }
};

/// How long after a window that opens over another program's window is framed the platform or the window manager may
/// still give it the keyboard on their own.
constexpr std::chrono::milliseconds HandingBackTime{1500};

const TPlacement* FindPlacement(const QWidget& window)
{
    const auto* holder = window.findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
    return holder ? &holder->record : nullptr;
}

/// The window's record, made on first use.
TPlacement& PlacementOf(QWidget& window)
{
    if (auto* holder = window.findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly))
        return holder->record;
    return (new TPlacementHolder(window))->record;
}

/// What a window without a record is: placed by nothing but the window manager.
const TPlacement& PlacementOrNone(const QWidget& window)
{
    static const TPlacement none;
    const TPlacement* found = FindPlacement(window);
    return found ? *found : none;
}

/// What a title bar holds besides the title: its icon, its buttons and their gaps.
constexpr int TitleBarExtras = 110;

/// The last frame seen around a window, which the window manager gives the next alike.
QMargins lastFrameMargins;

QSize Grown(QSize size, const QMargins& margins)
{
    return size.grownBy(margins);
}

/// Where a window's frame lies, by its margins as `FrameMarginsOf` knows them.
QRect FrameOf(const QWidget& window)
{
    return {window.pos(), Grown(window.size(), FrameMarginsOf(window))};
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

/// The program's main window: of its visible windows, the main window shown first, else the window shown first; not
/// the order in which Qt happens to list them, since a program such as the manager has several main windows.
QWidget* MainWindowOfProgram(const QWidget& besides)
{
    QWidget* found = nullptr;
    const auto shown = [](const QWidget& window) {
        const auto* holder = window.findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
        return holder && holder->firstShown ? holder->firstShown : std::numeric_limits<std::uint64_t>::max();
    };
    const auto rank = [&](const QWidget& window) {
        return std::pair(!qobject_cast<const QMainWindow*>(&window), shown(window));
    };
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &besides || !window->isVisible() || PlacementOrNone(*window).AboveOwnWindows ||
            window->windowType() != Qt::Window)
            continue;
        if (!found || rank(*window) < rank(*found))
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
            return FrameOf(*candidate);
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
    if (!PlacementOrNone(window).KeepsClientSize) {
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

/// Moves and sizes a window so that its frame lies where it was asked to, within the available area; a window whose
/// place was given lies as near `from` as it can, where it is given, else as near where it stands.
void Keep(QWidget& window, std::optional<QPoint> from = std::nullopt)
{
    if (window.isMaximized() || window.isFullScreen() || window.isMinimized())
        return;
    TPlacement& placement = PlacementOf(window);
    const QMargins margins = FrameMarginsOf(window);
    const std::optional<QRect> give = placement.ToGive();
    const QRect asked = give.value_or(QRect());
    if (!asked.isEmpty() && !placement.KeepsClientSize) {
        const QSize client = asked.size().shrunkBy(margins).expandedTo(window.minimumSize());
        if (client != window.size())
            window.resize(client);
    }
    const QRect wanted(give ? asked.topLeft() : from.value_or(window.pos()), Grown(window.size(), margins));
    const QRect kept = Kept(window, wanted, margins);
    const QSize client = kept.size().shrunkBy(margins);
    if (client != window.size())
        window.resize(client);
    if (kept.topLeft() != window.pos())
        window.move(kept.topLeft());
    // What the program asked for stays the saved place for as long as the window stands where it was put instead.
    if (give)
        placement.Given(kept != (asked.isEmpty() ? wanted : asked), StandingOf(window));
    else if (kept != wanted)
        placement.MovedIn();
}

/// Keeps a window within the available area, as near the place that it was asked to take as it can, which stays its
/// saved place.
void KeepAsked(QWidget& window)
{
    PlacementOf(window).AskAgain();
    Keep(window);
}

/// How wide a window's frame must be for its whole title, or nothing where its title bar shows none.
std::optional<int> FrameWidthForTitle(const QWidget& window)
{
    if (window.windowTitle().isEmpty() || window.isMaximized() || (window.windowFlags() & Qt::FramelessWindowHint))
        return std::nullopt;
    // Window managers commonly write titles in the desktop's own sans font, in bold, which is wider than the one of
    // our windows: a title measured in ours alone is cut short in the middle.
    int title = 0;
    for (QFont font : {window.font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
        font.setBold(true);
        title = std::max(title, QFontMetrics(font).horizontalAdvance(window.windowTitle()));
    }
    return title + TitleBarExtras;
}

/// The widest client area that `area` has room for.
int RoomWithin(const QWidget& window, const QRect& area)
{
    const QMargins margins = FrameMarginsOf(window);
    return area.width() - margins.left() - margins.right();
}

/// Widens a window to show its whole title where it can, within `area`.
void FitTitle(QWidget& window, const QRect& area)
{
    const std::optional<int> wanted = FrameWidthForTitle(window);
    if (!wanted)
        return;
    const int width = std::min({*wanted, RoomWithin(window, area), window.maximumWidth()});
    if (width > window.width())
        window.resize(width, window.height());
}

/// A message box sizes itself anew as it is shown, to its layout, and fixes that size: its layout is made as wide as
/// its title needs, by its row of buttons, which spans it.
void WidenBoxForTitle(QWidget& window)
{
    auto* box = qobject_cast<QMessageBox*>(&window);
    const std::optional<int> wanted = box ? FrameWidthForTitle(*box) : std::nullopt;
    auto* buttons = box ? box->findChild<QDialogButtonBox*>() : nullptr;
    if (!wanted || !buttons || !box->layout())
        return;
    const QMargins margins = box->layout()->contentsMargins();
    const int width = std::min(*wanted, RoomWithin(*box, AvailableAreaFor(PlaceOfOwner(*box))));
    buttons->setMinimumWidth(std::max(0, width - margins.left() - margins.right()));
}

/// Marks a default button that was disabled, which is the default again once it is enabled.
constexpr auto DefaultOnceEnabled = "telvo.defaultOnceEnabled";

/// Whether Return may press a button of `window`, now.
bool IsPressableDefault(const QPushButton& button, const QWidget& window)
{
    return button.window() == &window && button.autoDefault() && button.focusPolicy() != Qt::NoFocus &&
           button.isVisibleTo(&window) && button.isEnabled();
}

/// Makes the first button after `from` in the focus chain that Return may press the default one, if there is one.
void DefaultAfter(QWidget& from)
{
    QWidget& window = *from.window();
    for (QWidget* next = from.nextInFocusChain(); next && next != &from; next = next->nextInFocusChain()) {
        if (auto* button = qobject_cast<QPushButton*>(next); button && IsPressableDefault(*button, window)) {
            button->setDefault(true);
            return;
        }
    }
}

/// Return presses a window's default button, so that is never a disabled one: one that is disabled is no default
/// until it is enabled again. No other takes its place, since Return would then do what the window did not offer, such
/// as cancel a logon while it is being checked. A button disabled with its whole window stays the default.
void DefaultButtonEnabledChanged(QPushButton& button)
{
    if (!button.isEnabled() && button.isDefault() && button.testAttribute(Qt::WA_ForceDisabled)) {
        button.setProperty(DefaultOnceEnabled, true);
        button.setDefault(false);
    } else if (button.isEnabled() && button.property(DefaultOnceEnabled).toBool()) {
        button.setProperty(DefaultOnceEnabled, QVariant());
        button.setDefault(true);
    }
}

/// As a dialog is shown: where no default button is chosen, the dialog would choose the first of its focus chain that
/// Return may press, enabled or not, so the first enabled one is chosen here; a chosen one that is disabled is no
/// default until it is enabled, as above.
void ChooseEnabledDefault(QWidget& window)
{
    auto* dialog = qobject_cast<QDialog*>(&window);
    if (!dialog || qobject_cast<QMessageBox*>(dialog))
        return;
    QPushButton* chosen = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->window() == dialog)
            chosen = button;
    }
    if (chosen && !chosen->isEnabled()) {
        chosen->setProperty(DefaultOnceEnabled, true);
        chosen->setDefault(false);
    } else if (!chosen) {
        DefaultAfter(dialog->focusWidget() ? *dialog->focusWidget() : *dialog);
    }
}

/// The same within the available area of the screen where the window stands.
void FitTitle(QWidget& window)
{
    FitTitle(window, AvailableAreaFor(FrameOf(window)));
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

/// The X connection, where the program runs on X.
xcb_connection_t* XConnection()
{
    if (QGuiApplication::platformName() != "xcb")
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t AtomNamed(xcb_connection_t* connection, std::string_view name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, name.size(), name.data()), nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

/// Sends the window manager a request about `window`, as a pager does, whose word it takes.
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, std::string_view request,
                      std::array<std::uint32_t, 5> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = AtomNamed(connection, request);
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

/// What the desktop tells of the window that has the keyboard.
struct TActiveWindow {
    enum class Whose {
        /// The desktop names none, or does not tell.
        None,
        /// One of ours, which the operator works in.
        Ours,
        /// Another program's: the window that the operator works in.
        Others
    } whose = Whose::None;
    WId window = 0;
};

/// The window of the desktop that has the keyboard. One of ours that still hands the keyboard back counts as the other
/// program's window that it opened over.
TActiveWindow ActiveWindowOfDesktop()
{
    xcb_connection_t* connection = XConnection();
    const xcb_atom_t atom = connection ? AtomNamed(connection, "_NET_ACTIVE_WINDOW") : xcb_atom_t(XCB_ATOM_NONE);
    if (atom == XCB_ATOM_NONE)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, RootWindow(connection), atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_window_t)))
        return {};
    const xcb_window_t active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    if (active == XCB_WINDOW_NONE)
        return {};
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->internalWinId() != active)
            continue;
        // One of ours that opened over the operator's window, and has not been chosen: the keyboard is on its way
        // back to that window, which is still where the operator works.
        auto* holder = window->findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
        if (holder && holder->HandsBack())
            return {TActiveWindow::Whose::Others, *holder->operatorsWindow};
        return {TActiveWindow::Whose::Ours, WId(active)};
    }
    return {TActiveWindow::Whose::Others, WId(active)};
}

/// The value of a property of `window` that holds 32-bit items, such as windows or numbers.
std::vector<std::uint32_t> ItemsOf(xcb_connection_t* connection, xcb_window_t window, std::string_view name,
                                   xcb_atom_t type)
{
    const xcb_atom_t atom = AtomNamed(connection, name);
    if (atom == XCB_ATOM_NONE)
        return {};
    constexpr std::uint32_t MostItems = 4096;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, atom, type, 0, MostItems), nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / sizeof(std::uint32_t)};
}

/// The text of a property of `window`, such as the machine that its program runs on.
QByteArray TextOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom)
{
    constexpr std::uint32_t MostWords = 64;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, MostWords),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get())};
}

/// The top window of the desktop that a program of this machine shows, by its process, where it shows one that the
/// window manager lists.
std::optional<WId> TopWindowOfProcess(qint64 process)
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return std::nullopt;
    const QByteArray machine = QSysInfo::machineHostName().toLocal8Bit();
    const std::vector<std::uint32_t> stacking =
        ItemsOf(connection, RootWindow(connection), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
        const std::vector<std::uint32_t> owner = ItemsOf(connection, *window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (owner.size() == 1 && owner.front() == process &&
            TextOf(connection, *window, XCB_ATOM_WM_CLIENT_MACHINE) == machine)
            return WId(*window);
    }
    return std::nullopt;
}

/// A window shown over another program's window, now framed: the window manager holds it as a plain transient of
/// that window, not as a modal one, which it would give the keyboard to whenever the other window is meant to have
/// it; and the keyboard goes back to the other window, which the platform's activation of a modal window took.
void LeaveTheKeyboardWithTheOther(const QWindow& window, WId other)
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return;
    constexpr std::uint32_t Remove = 0;
    constexpr std::uint32_t FromPager = 2;
    AskWindowManager(connection, xcb_window_t(window.winId()), "_NET_WM_STATE",
                     {Remove, AtomNamed(connection, "_NET_WM_STATE_MODAL"), 0, FromPager, 0});
    AskWindowManager(connection, xcb_window_t(other), "_NET_ACTIVE_WINDOW", {FromPager, XCB_CURRENT_TIME, 0, 0, 0});
}

/// Has a window that is being shown stand above the window that the operator works in, where that is another
/// program's, as its transient, and not take the keyboard from it; so the window manager neither raises the program's
/// other windows with it nor, when it closes, gives the keyboard to them. A window that another program asked for
/// stands above that program's top window instead, while the keyboard stays where it is. Where the operator works in
/// one of ours, it shows as it would: over its own owner, else the program's main window. Where no window has the
/// keyboard, it shows without taking it, over its own owner or none, so that no window of ours comes to the front.
void OpenOverOthersActiveWindow(QWidget& window, TPlacementHolder& holder)
{
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    std::unique_ptr<QWindow> previous = std::move(holder.othersWindow);
    const TActiveWindow active = ActiveWindowOfDesktop();
    const std::optional<WId> others =
        active.whose == TActiveWindow::Whose::Others ? std::optional(active.window) : std::nullopt;
    const std::optional<WId> asking = holder.askedBy && *holder.askedBy != QCoreApplication::applicationPid()
                                          ? TopWindowOfProcess(*holder.askedBy)
                                          : std::nullopt;
    const bool quietly = active.whose != TActiveWindow::Whose::Ours;
    window.setAttribute(Qt::WA_ShowWithoutActivating, quietly);
    // The window's handle took the attribute when it was made, and the X platform reads it from there as it shows.
    handle->setProperty("_q_showWithoutActivating", quietly);
    holder.operatorsWindow = others;
    holder.keyboardGoesBack = others.has_value();
    holder.handingBackUntil.setRemainingTime(HandingBackTime);
    // The owner that Qt gives the window from its parent widget, such as the unit window of its verification wait; a
    // stand-in for another program's window given at an earlier showing is no owner of its own.
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QWindow* own = parent && parent->isVisible() ? parent->windowHandle() : nullptr;
    if (const std::optional<WId> over = asking ? asking : others) {
        // A stand-in for the other program's window, which it leaves alone, even as it goes.
        holder.othersWindow.reset(QWindow::fromWinId(*over));
        handle->setTransientParent(holder.othersWindow.get());
    } else if (own) {
        handle->setTransientParent(own);
    } else if (QWidget* main = active.whose == TActiveWindow::Whose::Ours ? MainWindowOfProgram(window) : nullptr;
               main && main->windowHandle()) {
        handle->setTransientParent(main->windowHandle());
    } else {
        handle->setTransientParent(nullptr);
    }
}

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
            const QRect frame = FrameOf(*window);
            if (AvailableAreaFor(frame).contains(frame))
                continue;
            TPlacement& placement = PlacementOf(*window);
            // That place is the stored one, where the window still stood where it was put instead.
            placement.Ask(placement.LastOnScreen.value_or(PlaceOf(*window)));
            Keep(*window);
            // The window manager may yet move it from where it stood to where only a corner shows.
            placement.MovedOver();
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
        if (front) {
            auto* holder = front->findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
            if (holder && holder->HandsBack())
                return LeaveTheKeyboardWithTheOther(*active, *holder->operatorsWindow);
        }
        if (!front || !front->isVisible() || front->windowType() != Qt::Window ||
            PlacementOrNone(*front).AboveOwnWindows)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A modal window blocks the window that it is transient for, so it stays with that one.
            if (window == front || !PlacementOrNone(*window).AboveOwnWindows || !window->isVisible() ||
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
        switch (event->type()) {
        case QEvent::Show:
            if (auto* window = qobject_cast<QWidget*>(watched); window && IsPlacedWindow(*window))
                Shown(*window);
            break;
        case QEvent::Expose:
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isExposed())
                Framed(*handle);
            break;
        case QEvent::Move:
            // A window handle gets moves too.
            if (auto* window = qobject_cast<QWidget*>(watched); window && IsPlacedWindow(*window)) {
                NotePlace(*window);
                Moved(*window);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // The operator chose the window: it keeps the keyboard.
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                if (auto* holder =
                        widget->window()->findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
                    holder && holder->keyboardGoesBack) {
                    holder->keyboardGoesBack = false;
                    widget->window()->activateWindow();
                }
            }
            break;
        case QEvent::EnabledChange:
            if (auto* button = qobject_cast<QPushButton*>(watched))
                DefaultButtonEnabledChanged(*button);
            break;
        case QEvent::LayoutRequest:
            // A part of the window shown or hidden, which may size it anew; the operator's sizes ask for no layout.
            if (auto* window = qobject_cast<QWidget*>(watched);
                window && window->isVisible() && IsPlacedWindow(*window))
                LaidOut(*window);
            break;
        case QEvent::Resize:
            if (auto* window = qobject_cast<QWidget*>(watched); window && IsPlacedWindow(*window)) {
                NotePlace(*window);
                if (TPlacement* placement = Found(*window); placement && placement->LayoutPending)
                    Resized(*window, *placement);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static TPlacement* Found(QWidget& window) { return const_cast<TPlacement*>(FindPlacement(window)); }

    /// Notes a shown window within the available area whose layout may size it anew: its next size is its layout's.
    /// One that the operator has put partly off the screen stays where it is, and so does a mimic screen, whose place
    /// is a part of its design.
    static void LaidOut(QWidget& window)
    {
        const QRect frame = FrameOf(window);
        if (!PlacementOrNone(window).KeepsClientSize && AvailableAreaFor(frame).contains(frame))
            PlacementOf(window).LayoutPending = true;
    }

    /// Moves a window that its layout has made larger, as when a part of it is shown, back within the available area,
    /// once the resize is done. The window manager may give the new size some time after the layout asked for it.
    static void Resized(QWidget& window, TPlacement& placement)
    {
        placement.LayoutPending = false;
        QTimer::singleShot(0, &window, [&window] {
            TPlacement& placement = PlacementOf(window);
            if (!window.isVisible() || placement.Unframed())
                return;
            // A window that still stands where it was put instead of its stored place keeps that as its saved place:
            // the program or the window manager sized it, not the operator, also where the window manager's word on
            // an earlier size comes late.
            const QMargins margins = FrameMarginsOf(window);
            const bool wherePut = placement.StandsWherePut(window.pos(), QPoint(margins.left(), margins.top()));
            // Moved in while it was larger, it goes back towards its asked place as it shrinks, and so comes back
            // where it was left each time it opens; once the operator has moved it, it stays where they put it.
            const std::optional<QRect> asked = placement.AskedPlace();
            Keep(window, asked && placement.StandsAsPut(window.pos()) ? std::optional(asked->topLeft()) : std::nullopt);
            if (wherePut)
                placement.StillPut(StandingOf(window));
            // Where the window manager's late news may still move it, it is meant to be where it was moved in to.
            placement.MeantAt(window.pos());
        });
    }

    /// Notes where a window stands while it is wholly on a screen: the window manager moves a window off a monitor
    /// that goes before the program hears that it has gone.
    static void NotePlace(QWidget& window)
    {
        if (!window.isVisible() || window.isMaximized() || window.isFullScreen() || window.isMinimized())
            return;
        const QRect frame = FrameOf(window);
        if (AvailableAreaFor(frame).contains(frame))
            PlacementOf(window).LastOnScreen = PlaceOf(window);
    }

    /// Undoes the window manager's late moves: one that puts the client area where the frame was meant to go, as it
    /// does with a window that existed before its frame was known, and one that takes a window moved over from a
    /// monitor that went off the screen again. Any other move is the operator's, or the program's.
    static void Moved(QWidget& window)
    {
        TPlacement* placement = Found(window);
        if (!placement || window.isMaximized() || window.isFullScreen())
            return;
        switch (placement->Settling()) {
        case TPlacement::Settle::MovedOver:
            if (const QRect frame = FrameOf(window); !AvailableAreaFor(frame).contains(frame))
                KeepAsked(window);
            break;
        case TPlacement::Settle::Framing: {
            const QMargins margins = FrameMarginsOf(window);
            const std::optional<QPoint> meant =
                placement->LateMove(window.pos(), QPoint(margins.left(), margins.top()));
            if (!meant)
                break;
            // Where it was put instead of its asked place, it goes as near that as it now can, since its layout may
            // have made it smaller meanwhile; it stays put there.
            if (const std::optional<QRect> asked = placement->AskedPlace(); asked && placement->StandsAsPut(*meant)) {
                Keep(window, asked->topLeft());
                placement->StillPut(StandingOf(window));
            } else {
                window.move(*meant);
            }
            break;
        }
        default:
            break;
        }
    }

    void Shown(QWidget& window)
    {
        TPlacement& placement = PlacementOf(window);
        static std::uint64_t shownSoFar = 0;
        if (auto* holder = window.findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
            !holder->firstShown)
            holder->firstShown = ++shownSoFar;
        if (placement.OverOperatorsWindow)
            OpenOverOthersActiveWindow(
                window, *window.findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly));
        else if (placement.AboveOwnWindows && window.windowHandle() && !window.windowHandle()->transientParent()) {
            if (QWidget* main = MainWindowOfProgram(window); main && main->windowHandle())
                window.windowHandle()->setTransientParent(main->windowHandle());
        }
        FitTitle(window);
        WidenBoxForTitle(window);
        ChooseEnabledDefault(window);
        QWindow* handle = window.windowHandle();
        if (!handle || FWaiting.contains(handle))
            return;
        placement.Shown();
        FWaiting.insert(handle, &window);
        connect(handle, &QObject::destroyed, this, [this, handle] { FWaiting.remove(handle); });
    }

    void Framed(QWindow& handle)
    {
        if (!FWaiting.contains(&handle))
            return;
        const QPointer<QWidget> window = FWaiting.take(&handle);
        disconnect(&handle, &QObject::destroyed, this, nullptr);
        if (!window)
            return;
        if (auto* holder = window->findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
            holder && holder->operatorsWindow) {
            holder->handingBackUntil.setRemainingTime(HandingBackTime);
            LeaveTheKeyboardWithTheOther(handle, *holder->operatorsWindow);
        }
        TPlacement& placement = PlacementOf(*window);
        const bool placed = placement.ToGive().has_value();
        Keep(*window);
        // Until the window manager has told where it really put the frame, the place reported is the one asked for.
        const bool wherePut = placement.State() == TPlacement::Stand::WherePut;
        placement.Framed(placed || wherePut ? std::optional(window->pos()) : std::nullopt);
    }

    /// Shown windows that wait for their frame, by their handle, which the frame's first exposure names.
    QHash<QWindow*, QPointer<QWidget>> FWaiting;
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

std::optional<QMargins> FrameMarginsAround(const QRect& frame, const QRect& client)
{
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return std::nullopt;
    return margins;
}

QRect FrameOfWindow(const QWidget& window)
{
    return FrameOf(window);
}

QMargins FrameMarginsOf(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (window.isVisible()) {
        if (const std::optional<QMargins> margins = FrameMarginsAround(window.frameGeometry(), window.geometry());
            margins && !margins->isNull()) {
            lastFrameMargins = *margins;
            return *margins;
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
    return PlacementOrNone(window).SavedPlace(place, StandingOf(window), enlarged);
}

void RestorePlace(QWidget& window, const QRect& place)
{
    KeepWindowsOnScreen();
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const QMargins margins = FrameMarginsOf(window);
    if (!place.isEmpty())
        window.resize(place.size().shrunkBy(margins).expandedTo(window.minimumSize()));
    TPlacement& placement = PlacementOf(window);
    placement.Ask(place);
    if (window.isVisible()) {
        Keep(window);
    } else {
        const QRect wanted(place.topLeft(), Grown(window.size(), margins));
        const QRect kept = Kept(window, wanted, margins);
        window.resize(kept.size().shrunkBy(margins));
        window.move(kept.topLeft());
        if (kept != (place.isEmpty() ? wanted : place))
            placement.PutBeforeShowing(StandingOf(window));
    }
}

void RestorePlace(QWidget& window, const QRect& place, const QRect& stored)
{
    // Where only a position counts, a size is none.
    const auto asPlace = [](const QRect& given) { return given.isEmpty() ? QRect(given.topLeft(), QSize()) : given; };
    RestorePlace(window, place);
    if (asPlace(stored) != asPlace(place))
        PlacementOf(window).Store(stored, StandingOf(window));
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
    const QRect frame = FrameOf(window);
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
    PlacementOf(window).KeepsClientSize = true;
}

bool StaysAboveOwnWindows(const QWidget& window)
{
    return PlacementOrNone(window).AboveOwnWindows;
}

void StayAboveOwnWindows(QWidget& window, bool on)
{
    KeepWindowsOnScreen();
    Qt::WindowFlags flags = window.windowFlags() & ~Qt::WindowStaysOnTopHint;
    TPlacement& placement = PlacementOf(window);
    const bool madeTool = placement.AboveOwnWindows && placement.MadeTool;
    if (on && window.windowType() == Qt::Window) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
        placement.MadeTool = true;
    } else if (!on && madeTool) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
        placement.MadeTool = false;
    }
    if (flags != window.windowFlags())
        window.setWindowFlags(flags);
    placement.AboveOwnWindows = on;
    if (!on && window.windowHandle() && !window.parentWidget())
        window.windowHandle()->setTransientParent(nullptr);
    if (on && window.isVisible() && window.windowHandle() && !window.windowHandle()->transientParent()) {
        if (QWidget* main = MainWindowOfProgram(window); main && main->windowHandle())
            window.windowHandle()->setTransientParent(main->windowHandle());
    }
}

void OpenOverTheOperatorsWindow(QWidget& window, std::optional<qint64> askedBy)
{
    KeepWindowsOnScreen();
    PlacementOf(window).OverOperatorsWindow = true;
    window.findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly)->askedBy = askedBy;
}

void OpenOverTheOperatorsWindowAs(QWidget& box, const QWidget& owner)
{
    const auto* holder = owner.window()->findChild<TPlacementHolder*>(PlacementHolderName, Qt::FindDirectChildrenOnly);
    if (holder && holder->record.OverOperatorsWindow)
        OpenOverTheOperatorsWindow(box, holder->askedBy);
}

void BringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace telvo

#include "desktop.moc"
