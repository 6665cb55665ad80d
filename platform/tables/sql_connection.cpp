#include "platform/tables/sql_connection.h"

#include <QFile>
#include <QScopeGuard>

#include <sqlite3.h>

#include <thread>

namespace telvo::sql {
namespace {

using namespace std::chrono_literals;

constexpr int InstructionsBetweenChecks = 10'000;
// SQLite's own back-off grows to 100 ms, with which a writer starves beside a busy one.
constexpr auto BusyRetryInterval = 1ms;

TableError::Kind KindOf(int code)
{
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
        return TableError::Duplicate;
    switch (code & 0xFF) {
    case SQLITE_BUSY:
        return TableError::Busy;
    case SQLITE_FULL:
        return TableError::DiskFull;
    case SQLITE_INTERRUPT:
        return TableError::Interrupted;
    case SQLITE_NOTADB:
        return TableError::NotATable;
    default:
        return TableError::Failure;
    }
}

bool Suits(const FieldValue& value, FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoIncrement:
    case FieldType::Boolean:
        return value.Is<std::int64_t>() || value.Is<bool>();
    case FieldType::Float:
        return value.Is<double>() || value.Is<std::int64_t>();
    case FieldType::Timestamp:
        return value.Is<DateTime>();
    case FieldType::Text:
    case FieldType::Untyped:
        break;
    }
    return true;
}

QString Cut(QString text, int size)
{
    if (size > 0 && text.size() > size)
        text.truncate(text[size].isLowSurrogate() ? size - 1 : size);
    return text;
}

} // namespace

TConnection::TConnection(const QString& path, QString label, std::chrono::milliseconds busyTimeout)
    : FLabel(std::move(label)), FBusyTimeout(busyTimeout), FHandle(nullptr, sqlite3_close_v2)
{
    // Readers ask for write access too: whoever comes first after a crash must roll the journal back.
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(QFile::encodeName(path), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    FHandle.reset(handle);
    if (code != SQLITE_OK)
        Fail();

    // A quoted name that matches no field must be an error, not a text.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_handler(
        handle, [](void* self, int attempt) -> int { return static_cast<TConnection*>(self)->WaitWhileBusy(attempt); },
        this);
    sqlite3_progress_handler(
        handle, InstructionsBetweenChecks,
        [](void* self) -> int { return static_cast<TConnection*>(self)->FStop.stop_requested(); }, this);
}

bool TConnection::WaitWhileBusy(int attempt)
{
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0)
        FBusySince = now;
    if (now - FBusySince >= FBusyTimeout || FStop.stop_requested())
        return false;
    std::this_thread::sleep_for(BusyRetryInterval);
    return true;
}

void TConnection::CheckInterrupt() const
{
    if (FStop.stop_requested())
        Fail(TableError::Interrupted, "interrupted");
}

std::int64_t TConnection::Run(const QString& text, const FieldValues& parameters)
{
    TStatement statement(*this, text);
    statement.Start(parameters);
    return statement.Finish();
}

FieldValue TConnection::Scalar(const QString& text, const FieldValues& parameters)
{
    TStatement statement(*this, text);
    statement.Start(parameters);
    return statement.Step() ? statement.Record()[0] : FieldValue();
}

void TConnection::Atomically(const std::function<void()>& work)
{
    const bool outermost = FDepth == 0;
    // A full disk or an interrupt ends the whole transaction; what follows must not be stored on its own.
    if (!outermost && sqlite3_get_autocommit(Handle()))
        Fail(TableError::Failure, "the transaction was rolled back");

    Control(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT step");
    ++FDepth;
    const auto leave = qScopeGuard([this] { --FDepth; });
    try {
        work();
        Control(outermost ? "COMMIT" : "RELEASE step");
    } catch (...) {
        sqlite3_exec(Handle(), outermost ? "ROLLBACK" : "ROLLBACK TO step; RELEASE step", nullptr, nullptr, nullptr);
        throw;
    }
}

QString TConnection::Attach(const QString& path)
{
    const QString alias = QString("attached%1").arg(FAttached);
    Run("ATTACH ? AS " + alias, {path});
    ++FAttached;
    return alias;
}

void TConnection::DetachLast()
{
    Run(QString("DETACH attached%1").arg(FAttached - 1));
    --FAttached;
}

void TConnection::Control(const char* text)
{
    if (sqlite3_exec(Handle(), text, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail();
}

void TConnection::Fail() const
{
    const TableError::Kind kind = KindOf(sqlite3_extended_errcode(Handle()));
    if (kind == TableError::Busy)
        CheckInterrupt();
    Fail(kind, QString::fromUtf8(sqlite3_errmsg(Handle())));
}

void TConnection::Fail(TableError::Kind kind, const QString& reason) const
{
    throw TFailure(kind, FLabel.isEmpty() ? reason : FLabel + ": " + reason);
}

TStatement::TStatement(TConnection& connection, const QString& text)
    : FConnection(connection), FHandle(nullptr, sqlite3_finalize)
{
    connection.CheckInterrupt();
    const QByteArray bytes = text.toUtf8();
    const char* rest = bytes.constData();
    while (*rest) {
        sqlite3_stmt* next = nullptr;
        if (sqlite3_prepare_v2(connection.Handle(), rest, -1, &next, &rest) != SQLITE_OK)
            connection.Fail();
        if (next && FHandle) {
            sqlite3_finalize(next);
            connection.Fail(TableError::Failure, "only one statement can be run at a time");
        }
        if (next)
            FHandle.reset(next);
    }
    if (!FHandle)
        connection.Fail(TableError::Failure, "there is no statement to run");
}

void TStatement::Start(const FieldValues& parameters)
{
    sqlite3_reset(FHandle.get());
    const int expected = sqlite3_bind_parameter_count(FHandle.get());
    if (std::ssize(parameters) != expected) {
        FConnection.Fail(TableError::Failure,
                         QString("the statement takes %1 values, not %2").arg(expected).arg(parameters.size()));
    }
    for (std::size_t position = 0; position < parameters.size(); ++position)
        Bind(position, parameters[position]);
}

void TStatement::Bind(std::size_t position, const FieldValue& value)
{
    sqlite3_stmt* handle = FHandle.get();
    const int number = static_cast<int>(position) + 1;
    int code = SQLITE_OK;
    if (value.IsNull()) {
        code = sqlite3_bind_null(handle, number);
    } else if (value.Is<double>()) {
        code = sqlite3_bind_double(handle, number, value.ToDouble());
    } else if (value.Is<QString>() || value.Is<DateTime>()) {
        const QByteArray text = value.ToText().toUtf8();
        code = sqlite3_bind_text64(handle, number, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        code = sqlite3_bind_int64(handle, number, value.ToInt64());
    }
    if (code != SQLITE_OK)
        FConnection.Fail();
}

void TStatement::Bind(std::size_t position, const FieldValue& value, const FieldDef& field)
{
    if (value.IsNull())
        Bind(position, value);
    else if (!Suits(value, field.type))
        FConnection.Fail(TableError::Failure, QString("the field %1 cannot hold '%2'").arg(field.name, value.ToText()));
    else if (field.type == FieldType::Text)
        Bind(position, Cut(value.ToText(), field.size));
    else
        Bind(position, value);
}

void TStatement::BindRowOf(const TStatement& source)
{
    sqlite3_reset(FHandle.get());
    const int count = sqlite3_column_count(source.FHandle.get());
    if (count != sqlite3_bind_parameter_count(FHandle.get()))
        FConnection.Fail(TableError::Failure, QString("the statement does not take %1 values").arg(count));
    for (int column = 0; column < count; ++column) {
        if (sqlite3_bind_value(FHandle.get(), column + 1, sqlite3_column_value(source.FHandle.get(), column)) !=
            SQLITE_OK)
            FConnection.Fail();
    }
}

bool TStatement::Step()
{
    const int code = sqlite3_step(FHandle.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        FConnection.Fail();
    return code == SQLITE_ROW;
}

std::int64_t TStatement::Finish()
{
    const auto before = sqlite3_total_changes64(FConnection.Handle());
    while (Step()) {
    }
    return sqlite3_total_changes64(FConnection.Handle()) - before;
}

bool TStatement::StepUnlessDuplicate()
{
    const bool stored = sqlite3_step(FHandle.get()) == SQLITE_DONE;
    if (!stored && KindOf(sqlite3_extended_errcode(FConnection.Handle())) != TableError::Duplicate)
        FConnection.Fail();
    sqlite3_reset(FHandle.get());
    return stored;
}

void TStatement::RequireQuery() const
{
    // BEGIN and ATTACH count as read-only too, but yield no columns.
    if (!sqlite3_stmt_readonly(FHandle.get()) || sqlite3_column_count(FHandle.get()) == 0)
        FConnection.Fail(TableError::Failure, "only a SELECT can be run here");
}

const std::shared_ptr<const FieldDefs>& TStatement::Fields()
{
    if (!FFields) {
        FieldDefs fields;
        for (int column = 0; column < sqlite3_column_count(FHandle.get()); ++column) {
            fields.push_back(FieldFromDeclaration(sqlite3_column_name(FHandle.get(), column),
                                                  sqlite3_column_decltype(FHandle.get(), column)));
        }
        FFields = std::make_shared<const FieldDefs>(std::move(fields));
    }
    return FFields;
}

TTableRecord TStatement::Record()
{
    const FieldDefs& fields = *Fields();
    FieldValues values;
    values.reserve(fields.size());
    for (const FieldDef& field : fields)
        values.push_back(Column(static_cast<int>(values.size()), field.type));
    return {FFields, std::move(values)};
}

TableRecords TStatement::ReadAll(const FieldValues& parameters)
{
    TableRecords records;
    Start(parameters);
    while (Step())
        records.push_back(Record());
    return records;
}

FieldValue TStatement::Column(int position, FieldType type) const
{
    sqlite3_stmt* handle = FHandle.get();
    switch (sqlite3_column_type(handle, position)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return sqlite3_column_double(handle, position);
    case SQLITE_INTEGER: {
        const std::int64_t integer = sqlite3_column_int64(handle, position);
        return type == FieldType::Boolean ? FieldValue(integer != 0) : FieldValue(integer);
    }
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle, position));
        const QString text = QString::fromUtf8(bytes, sqlite3_column_bytes(handle, position));
        if (const auto time = type == FieldType::Timestamp ? DateTime::FromIso(text) : std::nullopt)
            return *time;
        return text;
    }
    }
}

QString Placeholders(std::size_t count)
{
    return QStringList(static_cast<qsizetype>(count), "?").join(", ");
}

} // namespace telvo::sql
