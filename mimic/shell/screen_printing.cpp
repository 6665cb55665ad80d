#include "mimic/shell/screen_printing.h"

#include "kits/utility/telvo_utl.h"
#include "mimic/model/host.h"
#include "mimic/screen/screen_form.h"
#include "platform/ui/printing.h"

#include <QPainter>

namespace telvo::mimic {

void PrintScreen(TfrmRTForm& screen)
{
    const THold hold(screen);
    QWidget& window = screen.Widget();
    QImage bitmap(window.size(), QImage::Format_RGB32);
    if (bitmap.isNull()) {
        Host().ShowMessage("EOutOfResources setting bitmap width");
        return;
    }
    TPrintJob job("Mimicrun Form - " + window.windowTitle());
    if (!job.Ask(&window))
        return;

    Host().SetStatusText("Printing ...");
    window.render(&bitmap);
    const QPrinter& printer = job.Printer();
    const Result<> printed = job.Print([&](QPainter& painter) {
        QSize size(bitmap.width() * std::max(1, printer.logicalDpiX() / window.logicalDpiX()),
                   bitmap.height() * std::max(1, printer.logicalDpiY() / window.logicalDpiY()));
        // A screen wider than the paper is shrunk, not cut off.
        if (size.width() > printer.width() || size.height() > printer.height())
            size.scale(printer.width(), printer.height(), Qt::KeepAspectRatio);
        PrintBitmap(painter, QRect(QPoint(), size), bitmap);
    });
    Host().SetStatusText({});
    if (!printed) {
        Host().WriteLog(printed.Message());
        Host().ShowMessage("Begindoc() failed");
    }
}

} // namespace telvo::mimic
