#include "manager/services/ctools/windows/c_listing.h"

#include "manager/services/ctools/core/c_source.h"
#include "platform/ui/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QProgressDialog>
#include <QTextDocument>

namespace telvo::manager {

Syntax CSyntax()
{
    return {.keywords = CKeywords(),
            .lineCommentPattern = "//",
            .blockComments = {{"/*", "*/"}},
            .stringPattern = R"("(?:[^"\\]|\\.)*"?|'(?:[^'\\]|\\.)*'?)"};
}

Result<> PrintListing(QWidget* parent, const QString& source, const QFont& font, int tabColumns)
{
    TPrintJob job("C Program");
    QPrinter& printer = job.Printer();
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();

    QTextDocument listing;
    listing.documentLayout()->setPaintDevice(&printer);
    listing.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(tabColumns * QFontMetricsF(font).horizontalAdvance(' '));
    listing.setDefaultTextOption(option);
    listing.setPlainText(source);
    THighlighter highlighter(&listing, CSyntax());
    highlighter.rehighlight();
    listing.setPageSize(page);

    QProgressDialog progress("Printing...", {}, 0, listing.pageCount(), parent);
    progress.setWindowModality(Qt::WindowModal);
    return job.Print([&](QPainter& painter) {
        for (int number = 0; number < listing.pageCount(); ++number) {
            progress.setValue(number);
            if (number > 0)
                printer.newPage();
            const QRectF part({0, number * page.height()}, page);
            painter.setTransform(QTransform::fromTranslate(0, -part.top()));
            listing.drawContents(&painter, part);
        }
    });
}

} // namespace telvo::manager
