#include "ladder/editor/drawing/printout.h"

#include "platform/core/number_text.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace telvo::ladder {
namespace {

constexpr int BandsPerPage = 4;
constexpr int HeadingLine = 15;
constexpr int HeadingHeight = 2 * HeadingLine + 4;

void PrintHeading(QPainter& painter, double scale, const Printout& printout, int page, int rungNumber)
{
    painter.setTransform(QTransform::fromScale(scale, scale));
    painter.setFont(printout.look.labelFont);
    painter.setPen(Qt::black);
    painter.drawText(0, HeadingLine, printout.programName);
    painter.drawText(0, 2 * HeadingLine, FormatText("P:%d R:%d", page, rungNumber));
}

} // namespace

void PrintRungs(QPainter& painter, QPagedPaintDevice& pages, const TProgramLayout& layout, const Printout& printout)
{
    // Heights are in the sheet's units, whose width fills the page.
    const double scale = static_cast<double>(pages.width()) / layout.SheetSize().width();
    const int pageHeight = static_cast<int>(pages.height() / scale) - HeadingHeight;
    int page = 1;
    int used = 0;
    const int count = layout.Program().Rungs().size();
    const auto isChosen = [&](int rung) {
        return rung < count && (printout.rungs.isEmpty() || printout.rungs.contains(rung + 1));
    };
    for (int first = 0, last = 0; first < count; first = ++last) {
        if (!isChosen(first))
            continue;
        printout.beforeBand(first + 1);
        const int top = layout.RungPlace(first).top();
        const auto heightTo = [&](int rung) { return layout.RungPlace(rung).bottom() + 1 - top; };
        while (isChosen(last + 1) && heightTo(last + 1) <= pageHeight / BandsPerPage)
            ++last;
        printout.log(FormatText("iRungStart=%d, RungEnd=%d", first, last));

        const int height = std::min(heightTo(last), pageHeight);
        if (used + height > pageHeight) {
            pages.newPage();
            used = 0;
            ++page;
            printout.log("New page");
        }
        if (used == 0)
            PrintHeading(painter, scale, printout, page, first + 1);

        const double bandScale = scale * height / heightTo(last);
        painter.setTransform(
            QTransform().translate(0, (HeadingHeight + used) * scale).scale(bandScale, bandScale).translate(0, -top));
        for (int rung = first; rung <= last; ++rung) {
            const QRect place = layout.RungPlace(rung);
            printout.log(FormatText("PaintRungs() i=%d, iRungtop=%d", rung, place.top() - top));
            PaintRungs(painter, layout, rung, rung, printout.look);
            printout.log(FormatText("Left=%d, Top=%d", place.left(), place.top() - top));
        }
        const int printedTop = static_cast<int>((HeadingHeight + used) * scale);
        printout.log(
            FormatText("PrintBitmap, iPTop=%d,iPBottom=%d", printedTop, printedTop + static_cast<int>(height * scale)));
        used += height;
    }
}

} // namespace telvo::ladder
