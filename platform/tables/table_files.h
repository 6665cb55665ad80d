#pragma once

// Tables as files. Use these rather than plain file operations, which would part a table from its journal
// after a crash, or copy it in the middle of a write.

#include "platform/tables/table_error.h"
#include "platform/tables/table_schema.h"

#include <QString>

namespace telvo {

/// Whether any file has that name, in any letter case.
bool TableExists(const QString& path);

/// Creates an empty table. Fails when the name is taken.
TableResult<> CreateTable(const QString& path, const TableSchema& schema);

/// Copies a table as it is at one moment, while others may use it. A table at `to` that nobody has open is
/// replaced. The copy has the source's mode.
TableResult<> CopyTable(const QString& from, const QString& to);

/// Renames a table that nobody has open. Fails when the new name is taken.
TableResult<> RenameTable(const QString& from, const QString& to);

/// Deletes a table that nobody has open. A missing one is no failure; a file that is no table stays.
TableResult<> DeleteTable(const QString& path);

/// Packs a table that nobody has open.
TableResult<> PackTableFile(const QString& path);

} // namespace telvo
