#pragma once

// The layer's own wrappers of SQLite. They throw; `Guarded` turns that into a result at the layer's edge.

#include "platform/tables/table_error.h"
#include "platform/tables/table_record.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace telvo::sql {

class TFailure : public Exception {
public:
    explicit TFailure(TableError error) : Exception(error.message), FError(std::move(error)) {}
    TFailure(TableError::Kind kind, const QString& message) : TFailure(TableError{kind, message}) {}

    const TableError& Cause() const { return FError; }

private:
    TableError FError;
};

template <typename Work>
TableResult<std::invoke_result_t<Work>> Guarded(Work&& work)
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            work();
            return {};
        } else {
            return work();
        }
    } catch (const TFailure& failure) {
        return failure.Cause();
    }
}

/// The reverse of `Guarded`.
template <typename T>
T Take(TableResult<T> result)
{
    if (!result)
        throw TFailure(result.Failure());
    if constexpr (!std::is_void_v<T>)
        return std::move(result).Value();
}

class TConnection {
public:
    /// Opens a file that exists, or for an empty path a scratch database. `label` begins every error text.
    TConnection(const QString& path, QString label, std::chrono::milliseconds busyTimeout);
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    sqlite3* Handle() const { return FHandle.get(); }
    void InterruptOn(std::stop_token stop) { FStop = std::move(stop); }
    void CheckInterrupt() const;

    /// Runs one statement to its end, and returns how many rows it changed.
    std::int64_t Run(const QString& text, const FieldValues& parameters = {});
    /// The first value of the first row, or null.
    FieldValue Scalar(const QString& text, const FieldValues& parameters = {});
    /// Runs `work` in a transaction, or in a savepoint of the one that is open. Undoes it when it throws.
    void Atomically(const std::function<void()>& work);

    /// Returns the name that qualifies the file's table in SQL.
    QString Attach(const QString& path);
    void DetachLast();

    /// Throws the error that SQLite last reported.
    [[noreturn]] void Fail() const;
    [[noreturn]] void Fail(TableError::Kind kind, const QString& reason) const;

private:
    void Control(const char* text);
    bool WaitWhileBusy(int attempt);

    QString FLabel;
    std::chrono::milliseconds FBusyTimeout;
    std::chrono::steady_clock::time_point FBusySince;
    std::stop_token FStop;
    int FDepth = 0;
    int FAttached = 0;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> FHandle;
};

class TStatement {
public:
    /// Refuses a text that is not exactly one statement.
    TStatement(TConnection& connection, const QString& text);

    /// Rewinds the statement and binds every parameter.
    void Start(const FieldValues& parameters);
    void Bind(std::size_t position, const FieldValue& value);
    /// Binds a value for storing: checked against the field's type, and cut to its size.
    void Bind(std::size_t position, const FieldValue& value, const FieldDef& field);
    /// Binds the columns of the other statement's row to the parameters in turn, as SQLite holds them.
    void BindRowOf(const TStatement& source);

    /// True while there is a row.
    bool Step();
    /// Runs to the end, and returns how many rows changed.
    std::int64_t Finish();
    /// Runs a bound INSERT and rewinds it. False when the row is a duplicate.
    bool StepUnlessDuplicate();

    /// Throws unless the statement yields rows and writes nothing.
    void RequireQuery() const;
    const std::shared_ptr<const FieldDefs>& Fields();
    TTableRecord Record();
    TableRecords ReadAll(const FieldValues& parameters);

private:
    FieldValue Column(int position, FieldType type) const;

    TConnection& FConnection;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> FHandle;
    std::shared_ptr<const FieldDefs> FFields;
};

/// "?, ?, ?".
QString Placeholders(std::size_t count);

} // namespace telvo::sql
