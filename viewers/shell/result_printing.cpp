#include "viewers/shell/result_printing.h"

#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "viewers/core/time_frame.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace telvo::viewers {
namespace {

constexpr int GapInCharacters = 3;
constexpr int GapBeforeNumber = 10;
constexpr int LinesLeftFree = 2;
constexpr double SmallestScale = 0.5;
constexpr auto SampleTime = "12/34/56 12:34:56 AM";

/// Where each column begins, where the page number does, and how far the page's lines reach.
struct PageLayout {
    std::vector<int> lefts;
    std::optional<int> numberLeft;
    int right = 0;
};

PageLayout LayOut(const TTableRecord& first, const std::vector<std::size_t>& columns, const QFontMetrics& metrics,
                  PageNumber numberPlace, const QString& number)
{
    const int character = metrics.horizontalAdvance('e');
    PageLayout page;
    for (const std::size_t column : columns) {
        const QString& name = first.Fields()[column].name;
        const QString sample = SameText(name, TimeField) ? SampleTime : FieldText(first[column]);
        page.lefts.push_back(page.right);
        page.right += std::max(metrics.horizontalAdvance(name), metrics.horizontalAdvance(sample));
        page.right += GapInCharacters * character;
        if (numberPlace == PageNumber::AfterLastColumn)
            page.numberLeft = page.right;
        else if (SameText(name, "DESCRIPTION"))
            page.numberLeft = page.right + GapBeforeNumber * character;
    }
    page.right = std::max(page.right, page.numberLeft.value_or(0) + metrics.horizontalAdvance(number));
    return page;
}

} // namespace

void PrintResults(const ResultSet& result, QPrinter& printer, QPainter& painter, PageNumber numberPlace,
                  const std::function<void()>& printed)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<std::size_t> columns = result.Columns();
    PageLayout page;
    int pageCount = 0;
    int top = 0;
    const auto printLine = [&](const auto& textAt) {
        for (std::size_t position = 0; position < columns.size(); ++position)
            painter.drawText(page.lefts[position], top + metrics.ascent(), textAt(columns[position]));
        top += metrics.height();
    };
    const auto beginPage = [&](const TTableRecord& first) {
        if (pageCount++ > 0 && !printer.newPage())
            throw Exception("The printer takes no further page");
        const QString number =
            FormatText(numberPlace == PageNumber::AfterLastColumn ? " Page %d" : "Page %d", pageCount);
        page = LayOut(first, columns, metrics, numberPlace, number);
        // Smaller type is better than columns lost beyond the edge.
        const double scale = std::clamp(static_cast<double>(printer.width()) / page.right, SmallestScale, 1.0);
        painter.setTransform(QTransform::fromScale(scale, scale));
        if (page.numberLeft)
            painter.drawText(*page.numberLeft, metrics.ascent(), number);
        printLine([&](std::size_t column) { return first.Fields()[column].name; });
    };

    result.ForEach([&](const TTableRecord& record) {
        if (printer.printerState() == QPrinter::Aborted)
            return;
        if (top == 0)
            beginPage(record);
        printLine([&](std::size_t column) { return FieldText(record[column]); });
        if ((top + LinesLeftFree * metrics.height()) * painter.transform().m22() >= printer.height())
            top = 0;
        printed();
    });
}

} // namespace telvo::viewers
