#include "manager/services/printing/printout/column_layout.h"

#include "platform/core/result.h"

#include <numeric>

namespace telvo::manager {

namespace {

constexpr int LongestCell = 255;

/// The columns that share a page.
using ColumnGroup = std::vector<int>;

class TColumnLayout {
public:
    TColumnLayout(const ColumnTable& table, const PageMetrics& metrics)
        : FTable(table),
          FMetrics(metrics),
          FRows(table.cells.size() / table.columns),
          FGap(5 * metrics.textWidth("e")),
          FMargin(4 * metrics.textWidth("e"), qRound(1.2 * metrics.lineHeight)),
          FUsableWidth(metrics.page.width() + FGap - 2 * FMargin.x()),
          FWidths(table.columns)
    {
        for (qsizetype cell = 0; cell < table.cells.size(); ++cell) {
            int& width = FWidths[cell % table.columns];
            // With its indent, which is printed too.
            width = std::max(width, metrics.textWidth(table.cells[cell].left(LongestCell)) + FGap);
        }
    }

    std::vector<PrintedPage> Pages() const
    {
        const std::vector<ColumnGroup> groups = Groups();
        const int tableWidth = std::reduce(FWidths.begin(), FWidths.end());
        const int panels = FTable.separatePages ? 1 : std::max(FUsableWidth / std::max(tableWidth, 1), 1);
        std::vector<PrintedPage> pages;
        int panel = 0;
        for (qsizetype row = 0; row < FRows; panel = (panel + 1) % panels) {
            const qsizetype first = row;
            for (const ColumnGroup& group : groups) {
                if (panel == 0)
                    pages.emplace_back();
                row = PlacePanel(pages.back(), FMargin + QPoint(panel * tableWidth, 0), group, first);
            }
        }
        return pages;
    }

private:
    std::vector<ColumnGroup> Groups() const
    {
        const bool hasKey = FTable.keyColumn && FTable.columns > 1;
        std::vector<ColumnGroup> groups;
        int width = 0;
        for (int column = hasKey ? 1 : 0; column < FTable.columns; ++column) {
            if (groups.empty() || width + FWidths[column] > FUsableWidth) {
                groups.push_back(hasKey ? ColumnGroup(1, 0) : ColumnGroup());
                width = hasKey ? FWidths[0] : 0;
            }
            groups.back().push_back(column);
            width += FWidths[column];
        }
        return groups;
    }

    /// Returns the first row that it had no room for. It takes one at least.
    qsizetype PlacePanel(PrintedPage& page, QPoint place, const ColumnGroup& group, qsizetype row) const
    {
        if (!FTable.heading.isEmpty()) {
            page.push_back({place, FTable.heading});
            place.ry() += FMetrics.lineHeight;
        }
        if (FTable.repeatHeaderRow && row > 0)
            PlaceRow(page, place, group, 0);
        do
            PlaceRow(page, place, group, row++);
        while (row < FRows && place.y() < FMetrics.page.height() - FMargin.y());
        return row;
    }

    void PlaceRow(PrintedPage& page, QPoint& place, const ColumnGroup& group, qsizetype row) const
    {
        QPoint cellPlace = place;
        for (const int column : group) {
            if (const QString& text = FTable.cells[row * FTable.columns + column]; !text.isEmpty())
                page.push_back({cellPlace, text.left(LongestCell)});
            cellPlace.rx() += FWidths[column];
        }
        place.ry() += FMetrics.lineHeight;
    }

    const ColumnTable& FTable;
    const PageMetrics& FMetrics;
    const qsizetype FRows;
    const int FGap;
    const QPoint FMargin;
    const int FUsableWidth;
    std::vector<int> FWidths;
};

} // namespace

std::vector<PrintedPage> LayOutColumns(const ColumnTable& table, const PageMetrics& metrics)
{
    if (table.columns < 1 || table.cells.size() % table.columns != 0)
        throw Exception(QString("%1 cells do not make rows of %2 columns.").arg(table.cells.size()).arg(table.columns));
    return TColumnLayout(table, metrics).Pages();
}

} // namespace telvo::manager
