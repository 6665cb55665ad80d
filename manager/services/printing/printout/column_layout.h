#pragma once

#include <QPoint>
#include <QSize>
#include <QStringList>

#include <functional>
#include <vector>

namespace telvo::manager {

/// A table to print.
struct ColumnTable {
    /// Above each panel, unless empty.
    QString heading;
    /// Row by row.
    QStringList cells;
    int columns = 1;

    /// Else the rows of a narrow table go on in another panel on the same page.
    bool separatePages = false;
    bool repeatHeaderRow = false;
    /// The first column is repeated on the pages to which other columns are carried.
    bool keyColumn = false;
};

struct PageMetrics {
    QSize page;
    int lineHeight = 1;
    std::function<int(const QString&)> textWidth;
};

struct PlacedText {
    /// Top left.
    QPoint place;
    QString text;
};

using PrintedPage = std::vector<PlacedText>;

/// Fits the columns to their texts and spreads them over pages. Throws an `Exception` unless the rows are whole.
std::vector<PrintedPage> LayOutColumns(const ColumnTable& table, const PageMetrics& metrics);

} // namespace telvo::manager
