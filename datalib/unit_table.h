#pragma once

#include "platform/tables/table.h"

#include <optional>

namespace telvo::datalib {

/// The library's read-only hold on the unit table.
class TdmdllUnitDB {
public:
    explicit TdmdllUnitDB(QString path) : FPath(std::move(path)) {}

    /// Opens the table if need be, so one that the manager creates after this program's start is found.
    /// Throws an `Exception` when it cannot be opened, and between `Close` and `Open`.
    const TTable& Table();

    /// A failure is left for the next reader to meet.
    void Open();
    void Close();

private:
    QString FPath;
    std::optional<TTable> tblUnitDB;
    bool FKeptClosed = false;
};

} // namespace telvo::datalib
