#pragma once

#include "platform/tables/table_error.h"
#include "platform/tables/table_record.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace telvo {

inline constexpr std::chrono::milliseconds DefaultBusyTimeout = std::chrono::seconds(5);

enum class TableAccess {
    Shared,
    ReadOnly,  ///< Shared, and every write fails.
    Exclusive, ///< Busy at once while anybody has the table open, in this process too; then keeps all others out.
};

enum class OnDuplicate { Fail, Skip };

/// An SQL condition with its `?` parameters. An empty one is met by every row.
struct RowFilter {
    QString where;
    FieldValues parameters;
};

/// Which rows to read. They come in key order.
struct RowSelection {
    RowFilter filter;
    FieldValues after;       ///< The key at which the previous page ended; empty to begin at the start.
    std::int64_t limit = -1; ///< Negative for all.
    bool backwards = false;
};

struct InsertOutcome {
    std::size_t added = 0;
    std::vector<std::size_t> skipped; ///< Positions of the duplicates in the batch.
};

/// One open table, which is one file. Any number of programs may have it open.
///
/// No call leaves a statement or a transaction open, and each write is stored whole or not at all. An object
/// serves one thread at a time. Paths and field names ignore case.
class TTable {
public:
    /// Never creates a file. `busyTimeout` is how long any call waits for another user's write.
    static TableResult<TTable> Open(const QString& path, TableAccess access = TableAccess::Shared,
                                    std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    /// Never replaces a file. The table appears complete or not at all.
    static TableResult<TTable> Create(const QString& path, const TableSchema& schema);
    /// An existing table is used as it is, whatever its fields.
    static TableResult<TTable> OpenOrCreate(const QString& path, const TableSchema& schema);

    TTable(TTable&&) noexcept;
    TTable& operator=(TTable&&) noexcept;
    ~TTable();

    const QString& Path() const;
    /// The name inside the file: the file's own without its extension, unless it was renamed by hand.
    const QString& Name() const;
    /// What to call the table in SQL.
    QString SqlName() const;
    const FieldDefs& Fields() const;
    const QStringList& KeyFields() const;
    FieldValues KeyOf(const TTableRecord& record) const;

    TableResult<std::optional<TTableRecord>> Find(const FieldValues& key) const;
    TableResult<TableRecords> Select(const RowSelection& selection = {}) const;
    TableResult<std::int64_t> Count(const RowFilter& filter = {}) const;

    /// Fields left out are null. Returns the row's auto-increment value, or 0 when the table has none.
    TableResult<std::int64_t> Insert(const NamedValues& values);
    /// Adds rows in field order in one transaction. A null auto-increment field gets the next value.
    TableResult<InsertOutcome> InsertAll(std::span<const FieldValues> rows,
                                         OnDuplicate onDuplicate = OnDuplicate::Fail);
    /// Adds the rows of another table in one transaction, matching fields by name. A value whose field has
    /// changed its type is converted; one that cannot be fails the call.
    TableResult<InsertOutcome> AppendRowsOf(const TTable& source, OnDuplicate onDuplicate = OnDuplicate::Fail);
    /// May change the key too. False when there is no such row.
    TableResult<bool> Update(const FieldValues& key, const NamedValues& changes);
    /// Returns how many rows matched.
    TableResult<std::int64_t> UpdateWhere(const RowFilter& filter, const NamedValues& changes);
    TableResult<bool> Delete(const FieldValues& key);
    TableResult<std::int64_t> DeleteWhere(const RowFilter& filter);
    /// Adds an optional field at the end.
    TableResult<> AddField(const FieldDef& field);

    /// Makes the calls inside `work` one transaction, undone when it fails or throws. It must not pump messages.
    TableResult<> Transact(const std::function<TableResult<>()>& work);

    /// Runs one SELECT.
    TableResult<TableRecords> Query(const QString& sql, const FieldValues& parameters = {}) const;
    /// Runs one SELECT without keeping its rows. Writers wait meanwhile, so `visit` must not pump messages.
    TableResult<> ForEach(const QString& sql, const FieldValues& parameters,
                          const std::function<void(const TTableRecord&)>& visit) const;
    /// Runs one statement that writes, and returns how many rows it changed. It neither cuts texts nor
    /// assigns auto-increment values.
    TableResult<std::int64_t> Execute(const QString& sql, const FieldValues& parameters = {});

    /// Lets SQL reach another table, opened shared, and returns what to call it there. A transaction then
    /// spans all the files. At most ten can be attached at once.
    TableResult<QString> Attach(const QString& path);
    TableResult<> DetachAll();
    /// Moves rows into an attached table with the same field names: after a crash each is in exactly one of the two.
    TableResult<std::int64_t> MoveRows(const RowFilter& filter, const QString& attachedName);

    /// Once a stop is requested, from any thread, running and later calls fail as interrupted.
    void InterruptOn(std::stop_token stop);

    /// Gives the space of deleted rows back. Needs exclusive access.
    TableResult<> Pack();

private:
    struct State;
    explicit TTable(std::unique_ptr<State> state);

    std::unique_ptr<State> FState;
};

} // namespace telvo
