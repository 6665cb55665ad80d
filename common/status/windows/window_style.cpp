#include "common/status/windows/window_style.h"

#include "platform/ui/desktop.h"

#include <QWidget>

namespace telvo {

void PaintGrey(QWidget& window)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    palette.setColor(QPalette::WindowText, Qt::black);
    window.setPalette(palette);
}

void SetStayOnTop(QWidget& window, bool onTop)
{
    // Changing a flag hides the window.
    const bool wasVisible = window.isVisible();
    const QRect place = window.geometry();
    StayAboveOwnWindows(window, onTop);
    if (wasVisible) {
        window.setGeometry(place);
        window.show();
    }
}

} // namespace telvo
