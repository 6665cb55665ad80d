#include "manager/base/windows/text_grid.h"

#include <QHeaderView>

namespace telvo::manager {

TTextGrid::TTextGrid(const QString& name, const QStringList& headings)
    : QTableWidget(0, static_cast<int>(headings.size()))
{
    setObjectName(name);
    setHorizontalHeaderLabels(headings);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TTextGrid::SetRows(const QList<QStringList>& rows, const QString& placeholder)
{
    clearContents();
    setRowCount(std::max(static_cast<int>(rows.size()), 1));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            setItem(row, column, new QTableWidgetItem(rows[row][column]));
    }
    for (int column = 0; rows.isEmpty() && column < columnCount(); ++column) {
        setItem(0, column, new QTableWidgetItem(column == 0 ? placeholder : QString()));
        item(0, column)->setFlags(Qt::ItemIsEnabled);
    }
    for (int column = 0; column + 1 < columnCount(); ++column) {
        resizeColumnToContents(column);
        setColumnWidth(column, columnWidth(column) + fontMetrics().height());
    }
}

void TTextGrid::FixRows(int count, const QStringList& widest)
{
    const int margin = fontMetrics().height();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(margin * 4 / 3);
    setRowCount(count);
    int width = 0;
    for (int column = 0; column < columnCount(); ++column) {
        for (int row = 0; row < count; ++row)
            setItem(row, column, new QTableWidgetItem);
        const int needed = std::max(fontMetrics().horizontalAdvance(horizontalHeaderItem(column)->text()),
                                    fontMetrics().horizontalAdvance(widest.value(column)));
        setColumnWidth(column, needed + margin);
        width += needed + margin;
    }
    const int height = verticalHeader()->length() + horizontalHeader()->sizeHint().height();
    setMinimumSize(width + 2 * frameWidth(), height + 2 * frameWidth());
}

void TTextGrid::SetRow(int row, const QStringList& cells)
{
    for (int column = 0; column < columnCount(); ++column)
        item(row, column)->setText(cells.value(column));
}

int TTextGrid::ChosenRow() const
{
    const QList<QTableWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : chosen.front()->row();
}

} // namespace telvo::manager
