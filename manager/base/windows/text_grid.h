#pragma once

#include <QTableWidget>

namespace telvo::manager {

/// A list with columns, of which the operator can only choose a row.
class TTextGrid : public QTableWidget {
    Q_OBJECT

public:
    TTextGrid(const QString& name, const QStringList& headings);

    /// Without rows it shows `placeholder`, which cannot be chosen.
    void SetRows(const QList<QStringList>& rows, const QString& placeholder);
    /// For live values: so many empty rows, all in view, in columns that fit their headings and the `widest` cells.
    void FixRows(int count, const QStringList& widest);
    /// Changes one of those rows in place. The cells beyond the last text are emptied.
    void SetRow(int row, const QStringList& cells);
    /// -1 when none is.
    int ChosenRow() const;
};

} // namespace telvo::manager
