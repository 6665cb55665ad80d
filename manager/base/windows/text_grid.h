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
    /// -1 when none is.
    int ChosenRow() const;
};

} // namespace telvo::manager
