#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace telvo {

/// Sounds the desktop's bell. May be called from any thread.
void Beep();

/// Shows the wait cursor, or another, over every window for as long as it lives.
class TWaitCursor {
public:
    explicit TWaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

/// Opens our page for a help file with the desktop's opener, at a section of it where `topic` names one. The page of
/// "docs\\t7k.hlp" is "docs/t7k.html", sought in the program folder and then beside the executable, where the programs
/// are installed; a help file of another kind, or one put in place by hand where there is no page, opens as it is.
/// False when neither is there, or the opener is missing.
bool OpenHelp(const QString& path, const QString& topic = {});

/// The file that `OpenHelp` would open, or nothing.
QString HelpPageFor(const QString& path);

/// Where a window's frame may lie: the available area (without panels) of the screen that `place` overlaps most,
/// else of the main one.
QRect AvailableAreaFor(const QRect& place);

/// `place` moved, and shrunk if need be, to lie wholly on the screen that it overlaps most, else on the main one.
QRect KeptOnScreen(const QRect& place);

/// The margins of a frame around a client area; none where the frame does not enclose it, as when the window manager
/// has only begun to frame a window and its frame has not yet taken the window's size.
std::optional<QMargins> FrameMarginsAround(const QRect& frame, const QRect& client);

/// The margins of a window's frame around its client area: its own once the window manager has put a frame around
/// it, else those of the last window that was framed, which the same window manager gives the next alike.
QMargins FrameMarginsOf(const QWidget& window);
/// Where a window's frame lies, title bar included, by its margins as `FrameMarginsOf` knows them: the frame to place
/// other windows by, where Qt's own reading may come from margins read while the frame did not yet enclose the window.
QRect FrameOfWindow(const QWidget& window);

/// A window's frame, its position and size, for saving; for a maximised one, the frame it would go back to. Where the
/// window still stands where it was moved in to be on screen, the place it was asked to take, which stays stored until
/// the operator moves the window.
QRect PlaceOf(const QWidget& window);

/// Puts a window's frame at a saved place, kept within the available area. It keeps its own size when the place has
/// none.
void RestorePlace(QWidget& window, const QRect& place);

/// As above, for a place that the program's own rule made of a stored one that does not suit this screen: the window
/// goes to `place`, and `PlaceOf` gives `stored` until the operator moves the window, so that the stored place
/// survives a start on a smaller screen.
void RestorePlace(QWidget& window, const QRect& place, const QRect& stored);

/// Moves a window so that its frame's top left is at `place`, as `pos()` reports it, or as near as keeps the frame
/// within the available area. The frame of a window that is not shown yet is not known, so it is moved again once the
/// window manager has put its frame around it.
void MoveFrameTo(QWidget& window, QPoint place);

/// Puts a window in the middle of the available area of the screen that the window it opens over stands on (its
/// parent, else the active window, else the program's main window), else of its own.
void CentreOnScreen(QWidget& window);

/// Has every window of the program kept within the available area as it is shown: a frame that does not fit is moved
/// in and, unless the window keeps its client size, shrunk to fit; a window too narrow for its title is widened. Done
/// by `TApplication`, and by the functions above.
void KeepWindowsOnScreen();

/// Has a window keep its client size when it is kept on screen, as a mimic screen keeps the size it was drawn at; it
/// is only moved, so that its title bar and as much as fits show.
void KeepClientSize(QWidget& window);

/// Keeps a window above the program's own windows, and not above those of other programs: a tool window of its
/// owner, or of the program's main window when it has none. Unless modal, it then follows whichever of the program's
/// windows becomes active, transient for it. Off, it is a window like any other again.
void StayAboveOwnWindows(QWidget& window, bool on = true);
bool StaysAboveOwnWindows(const QWidget& window);

/// Has a window that opens on another program's request, as the manager's connect for a client does, stand above the
/// window that the operator works in, when that is another program's, without taking the keyboard from it, nor
/// raising this program's other windows; when it closes the operator is where they were. Where the operator works in
/// this program it opens as any other, above the program's own windows where it stays so. A window that a program
/// asked for, by its process (`askedBy`), stands above that program's top window instead, wherever the operator works,
/// and still leaves the keyboard where it is.
void OpenOverTheOperatorsWindow(QWidget& window, std::optional<qint64> askedBy = std::nullopt);
/// Has a box that `owner` brings up open over the operator's window as `owner` does, where it does: a failure that a
/// client's request ends in does not take the keyboard either.
void OpenOverTheOperatorsWindowAs(QWidget& box, const QWidget& owner);

/// Shows a window, restores it when minimised, and gives it the keyboard.
void BringToFront(QWidget& window);

} // namespace telvo
