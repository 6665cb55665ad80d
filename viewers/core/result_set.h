#pragma once

#include "platform/tables/folder_query.h"

#include <functional>
#include <vector>

namespace telvo::viewers {

/// The rows that a query found, and which of their fields the operator sees.
struct ResultSet {
    TFolderQuery rows;
    QStringList hiddenFields;

    /// The positions of the visible fields.
    std::vector<std::size_t> Columns() const;
    /// Nothing is open while `visit` runs, so it may pump messages. Throws when the rows cannot be read.
    void ForEach(const std::function<void(const TTableRecord&)>& visit) const;
};

/// A value as it is exported and printed; empty for null.
QString FieldText(const FieldValue& value);

/// Passes the result to `write` line by line: quoted texts, `separator` after each but the result's last field, CR LF.
void WriteDelimited(const ResultSet& result, QChar separator, bool withFieldNames,
                    const std::function<void(const QString& line, bool isRecord)>& write);

} // namespace telvo::viewers
