#pragma once

#include "platform/tables/sql_connection.h"

#include <deque>
#include <stop_token>

namespace telvo::sql {

/// Tables of other files, read through one connection as tables of its own.
///
/// Debian's SQLite attaches at most ten files to a connection, and cannot be raised past that at run time. A table
/// given here is a virtual table instead, which reads its file through a connection of its own, so a statement may
/// name any number. Each reads in one transaction from the first row that is asked of it to the end of the statement,
/// as an attached file would, and stops when `stop` is requested. Conditions on fields of numeric type (times, numbers)
/// go on to the file, where its keys find the rows; SQLite checks every condition again itself.
class TFileTables {
public:
    TFileTables(TConnection& connection, std::stop_token stop);
    TFileTables(const TFileTables&) = delete;
    TFileTables& operator=(const TFileTables&) = delete;

    /// The SQL that makes the table `inner` of the file at `path` the temporary table `name`. It needs the rights to
    /// create a virtual table.
    QString Declaration(const QString& name, const QString& path, const QString& inner);

    struct File {
        QString path;
        QString table;
    };
    const File& At(std::size_t index) const { return FFiles.at(index); }
    const std::stop_token& Stop() const { return FStop; }

private:
    std::stop_token FStop;
    std::deque<File> FFiles;
};

} // namespace telvo::sql
