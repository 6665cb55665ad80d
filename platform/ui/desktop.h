#pragma once

#include <QRect>
#include <QString>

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

/// Opens a help file with the desktop's opener. A relative path is taken from the program folder.
/// False when the file or the opener is missing.
bool OpenHelp(const QString& path);

/// `place` moved, and shrunk if need be, to lie wholly on the screen that it overlaps most, else on the main one.
QRect KeptOnScreen(const QRect& place);

/// A window's position and size, for saving; for a maximised one, those it would go back to.
QRect PlaceOf(const QWidget& window);

/// Puts a window at a saved place, kept on screen. It keeps its own size when the place has none.
void RestorePlace(QWidget& window, const QRect& place);

/// Moves a window so that its frame's top left is at `place`, as `pos()` reports it. The frame of a window that is not
/// shown yet is not known, so it is moved again once the window manager has put its frame around it.
void MoveFrameTo(QWidget& window, QPoint place);

void CentreOnScreen(QWidget& window);

/// Shows a window, restores it when minimised, and gives it the keyboard.
void BringToFront(QWidget& window);

} // namespace telvo
