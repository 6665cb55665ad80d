#pragma once

#include "platform/tables/table_error.h"
#include "platform/tables/table_record.h"

#include <cstdint>
#include <memory>
#include <stop_token>

namespace telvo {

namespace sql {
class TConnection;
}

/// The result of one SELECT over the tables of a folder. The rows lie in a scratch file, so the result may be
/// large, and keeping it holds no table open. It may be handed from one thread to another.
class TFolderQuery {
public:
    /// Runs a statement that need not be trusted: anything but a single SELECT fails and changes nothing.
    ///
    /// The table X is the file X.db, and one query can name any number of them. A literal such as
    /// '3/31/2024 2:30:00 AM' compares as a time.
    static TableResult<TFolderQuery> Run(const QString& folder, const QString& sql, const FieldValues& parameters = {},
                                         std::stop_token stop = {});

    const FieldDefs& Fields() const { return *FFields; }
    std::int64_t Count() const { return FCount; }
    /// Up to `count` rows in the query's order, from the row `first` (counted from 0).
    TableResult<TableRecords> Rows(std::int64_t first, std::int64_t count) const;

private:
    TFolderQuery() = default;

    std::shared_ptr<sql::TConnection> FScratch;
    std::shared_ptr<const FieldDefs> FFields;
    std::int64_t FCount = 0;
};

} // namespace telvo
