#pragma once

class QWidget;

namespace telvo {

/// Gives a window the mid grey background of the companion programs.
void PaintGrey(QWidget& window);

/// Keeps a window above all others, or lets it go. A window that shows stays where it is.
void SetStayOnTop(QWidget& window, bool onTop);

} // namespace telvo
