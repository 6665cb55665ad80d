#include "platform/tables/table.h"

#include "platform/core/file_names.h"
#include "platform/tables/sql_connection.h"
#include "platform/tables/table_files.h"
#include "platform/tables/table_lock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace telvo {

using sql::Guarded;
using sql::Take;
using sql::TStatement;

namespace {

constexpr std::int64_t RowsPerCopiedPage = 10'000;

QString WhereClause(const RowFilter& filter)
{
    return filter.where.isEmpty() ? QString() : " WHERE " + filter.where;
}

/// `(A, B) = (?, ?)`, or another comparison with a whole key.
QString CompareKey(const QStringList& key, const char* comparison)
{
    return QString("(%1) %2 (%3)").arg(QuoteNames(key), comparison, sql::Placeholders(key.size()));
}

/// The value as a field of that type holds it, where nothing is lost by that; otherwise as it is.
FieldValue ConvertedTo(FieldType type, const FieldValue& value)
{
    if (type == FieldType::Text || type == FieldType::Untyped || !(value.Is<QString>() || value.Is<double>()))
        return value;
    const QString text = value.ToText().trimmed();
    if (text.isEmpty())
        return {};
    if (type == FieldType::Timestamp)
        return value.ToDateTime() ? FieldValue(value.ToDateTime()) : value;

    bool isNumber = false;
    const FieldValue number = text.toDouble(&isNumber);
    if (!isNumber)
        return value;
    const bool isWhole = static_cast<double>(number.ToInt64()) == number.ToDouble();
    return type != FieldType::Float && isWhole ? FieldValue(number.ToInt64()) : number;
}

/// Hands out auto-increment values within one transaction. The last one is kept in the file's header, so that
/// the number of a deleted row never comes back.
class TRowNumbers {
public:
    TRowNumbers(sql::TConnection& connection, const QString& table, const FieldDef& field)
        : FConnection(connection), FStored(connection.Scalar("PRAGMA main.user_version").ToInt64()), FLast(FStored)
    {
        if (FStored == 0) // Another tool may have filled the table.
            FLast = connection.Scalar("SELECT MAX(" + QuoteName(field.name) + ") FROM " + table).ToInt64();
    }

    FieldValue For(const FieldValue& given) const { return given.IsNull() ? FieldValue(FLast + 1) : given; }
    void Use(const FieldValue& number) { FLast = std::max(FLast, number.ToInt64()); }
    void Store()
    {
        if (FLast != FStored)
            FConnection.Run(QString("PRAGMA main.user_version = %1").arg(FLast));
    }

private:
    sql::TConnection& FConnection;
    std::int64_t FStored;
    std::int64_t FLast;
};

} // namespace

struct TTable::State {
    State(const QString& file, TableAccess mode, std::chrono::milliseconds timeout)
        : path(file),
          access(mode),
          busyTimeout(timeout),
          lock(sql::TTableLock::OnTable(file, mode == TableAccess::Exclusive,
                                        mode == TableAccess::Exclusive ? std::chrono::milliseconds() : timeout)),
          connection(file, QFileInfo(file).fileName(), timeout)
    {
        ReadStructure();
        if (mode == TableAccess::ReadOnly)
            connection.Run("PRAGMA query_only = ON");
    }

    void ReadStructure()
    {
        const TableRecords tables =
            TStatement(connection,
                       "SELECT name FROM main.sqlite_schema WHERE type = 'table' AND name NOT GLOB 'sqlite_*'")
                .ReadAll({});
        if (tables.size() != 1)
            connection.Fail(TableError::NotATable, "the file is not a table");
        name = tables[0][0].ToText();
        sqlName = "main." + QuoteName(name);

        const TableRecords columns =
            TStatement(connection, "PRAGMA main.table_info(" + QuoteName(name) + ')').ReadAll({});
        std::map<int, QString> keyParts;
        fields.clear();
        for (const TTableRecord& column : columns) {
            fields.push_back(FieldFromDeclaration(column["name"].ToText(), column["type"].ToText()));
            fields.back().required = column["notnull"].ToBool() || column["pk"].ToBool();
            if (column["pk"].ToBool())
                keyParts[column["pk"].ToInt()] = fields.back().name;
        }
        key.clear();
        for (const auto& [order, field] : keyParts)
            key << field;
    }

    std::size_t PositionOf(const QString& field) const
    {
        const auto position = FindField(fields, field);
        if (!position)
            connection.Fail(TableError::Failure, "there is no field " + field);
        return *position;
    }

    QString FieldList() const
    {
        QStringList names;
        for (const FieldDef& field : fields)
            names << field.name;
        return QuoteNames(names);
    }

    /// Adds rows within the caller's transaction, and returns the auto-increment value of the last.
    std::int64_t AddRows(std::span<const FieldValues> rows, OnDuplicate onDuplicate, InsertOutcome& outcome)
    {
        const auto counted = std::ranges::find(fields, FieldType::AutoIncrement, &FieldDef::type);
        const std::size_t countedPosition = counted - fields.begin();
        std::optional<TRowNumbers> numbers;
        if (counted != fields.end())
            numbers.emplace(connection, sqlName, *counted);

        TStatement insert(
            connection,
            QString("INSERT INTO %1 (%2) VALUES (%3)").arg(sqlName, FieldList(), sql::Placeholders(fields.size())));
        FieldValue number;
        for (const FieldValues& row : rows) {
            if (row.size() != fields.size())
                connection.Fail(TableError::Failure, QString("a row needs %1 values").arg(fields.size()));
            if (numbers)
                number = numbers->For(row[countedPosition]);
            for (std::size_t position = 0; position < row.size(); ++position)
                insert.Bind(position, position == countedPosition ? number : row[position], fields[position]);

            if (insert.StepUnlessDuplicate()) {
                ++outcome.added;
                if (numbers)
                    numbers->Use(number);
            } else if (onDuplicate == OnDuplicate::Skip) {
                outcome.skipped.push_back(outcome.added + outcome.skipped.size());
            } else {
                connection.Fail(TableError::Duplicate, "Key violation.");
            }
        }
        if (numbers)
            numbers->Store();
        return number.ToInt64();
    }

    /// Runs `work` atomically and returns what it returns.
    template <typename Work>
    auto Write(Work&& work)
    {
        return Guarded([&] {
            std::invoke_result_t<Work> outcome{};
            connection.Atomically([&] { outcome = work(); });
            return outcome;
        });
    }

    QString path;
    TableAccess access;
    std::chrono::milliseconds busyTimeout;
    // The locks are declared first, so that they outlast the connection.
    sql::TTableLock lock;
    std::vector<TTable> attached;
    sql::TConnection connection;
    QString name;
    QString sqlName;
    FieldDefs fields;
    QStringList key;
};

TTable::TTable(std::unique_ptr<State> state) : FState(std::move(state)) {}
TTable::TTable(TTable&&) noexcept = default;
TTable& TTable::operator=(TTable&&) noexcept = default;
TTable::~TTable() = default;

TableResult<TTable> TTable::Open(const QString& path, TableAccess access, std::chrono::milliseconds busyTimeout)
{
    const QFileInfo file(ResolvePath(path));
    const TableError missing{TableError::Missing, file.filePath() + ": the table does not exist"};
    if (!file.exists())
        return missing;
    if (!file.isFile())
        return TableError{TableError::NotATable, file.fileName() + ": the file is not a table"};
    auto table = Guarded([&] { return TTable(std::make_unique<State>(file.absoluteFilePath(), access, busyTimeout)); });
    // Whoever we waited for may have been deleting or renaming it.
    if (!table && !QFileInfo::exists(file.filePath()))
        return missing;
    return table;
}

TableResult<TTable> TTable::Create(const QString& path, const TableSchema& schema)
{
    if (const auto created = CreateTable(path, schema); !created)
        return created.Failure();
    return Open(path);
}

TableResult<TTable> TTable::OpenOrCreate(const QString& path, const TableSchema& schema)
{
    if (const auto created = CreateTable(path, schema); !created && !FailedWith(created, TableError::Exists))
        return created.Failure();
    auto table = Open(path);
    if (table && schema.holdsSecrets)
        QFile::setPermissions(table->Path(), QFile::ReadOwner | QFile::WriteOwner);
    return table;
}

const QString& TTable::Path() const
{
    return FState->path;
}

const QString& TTable::Name() const
{
    return FState->name;
}

QString TTable::SqlName() const
{
    return FState->sqlName;
}

const FieldDefs& TTable::Fields() const
{
    return FState->fields;
}

const QStringList& TTable::KeyFields() const
{
    return FState->key;
}

FieldValues TTable::KeyOf(const TTableRecord& record) const
{
    FieldValues key;
    for (const QString& field : KeyFields())
        key.push_back(record[field]);
    return key;
}

TableResult<std::optional<TTableRecord>> TTable::Find(const FieldValues& key) const
{
    return Guarded([&] {
        const TableRecords found = Take(Select({.filter = {CompareKey(KeyFields(), "="), key}}));
        return found.empty() ? std::nullopt : std::optional(found.front());
    });
}

TableResult<TableRecords> TTable::Select(const RowSelection& selection) const
{
    RowFilter filter = selection.filter;
    if (!selection.after.empty()) {
        const QString beyond = CompareKey(KeyFields(), selection.backwards ? "<" : ">");
        filter.where = filter.where.isEmpty() ? beyond : '(' + filter.where + ") AND " + beyond;
        filter.parameters.insert(filter.parameters.end(), selection.after.begin(), selection.after.end());
    }
    QStringList order;
    for (const QString& field : KeyFields().isEmpty() ? QStringList{"rowid"} : KeyFields())
        order << QuoteName(field) + (selection.backwards ? " DESC" : "");
    return Query(QString("SELECT * FROM %1%2 ORDER BY %3 LIMIT %4")
                     .arg(SqlName(), WhereClause(filter), order.join(", "), QString::number(selection.limit)),
                 filter.parameters);
}

TableResult<std::int64_t> TTable::Count(const RowFilter& filter) const
{
    const QString sql = "SELECT COUNT(*) FROM " + SqlName() + WhereClause(filter);
    return Guarded([&] { return FState->connection.Scalar(sql, filter.parameters).ToInt64(); });
}

TableResult<std::int64_t> TTable::Insert(const NamedValues& values)
{
    return FState->Write([&] {
        FieldValues row(Fields().size());
        for (const auto& [field, value] : values)
            row[FState->PositionOf(field)] = value;
        InsertOutcome outcome;
        return FState->AddRows({&row, 1}, OnDuplicate::Fail, outcome);
    });
}

TableResult<InsertOutcome> TTable::InsertAll(std::span<const FieldValues> rows, OnDuplicate onDuplicate)
{
    return FState->Write([&] {
        InsertOutcome outcome;
        FState->AddRows(rows, onDuplicate, outcome);
        return outcome;
    });
}

TableResult<InsertOutcome> TTable::AppendRowsOf(const TTable& source, OnDuplicate onDuplicate)
{
    return FState->Write([&] {
        InsertOutcome outcome;
        RowSelection page{.limit = source.KeyFields().isEmpty() ? -1 : RowsPerCopiedPage};
        for (;;) {
            const TableRecords records = Take(source.Select(page));
            std::vector<FieldValues> rows;
            for (const TTableRecord& record : records) {
                FieldValues& row = rows.emplace_back();
                for (const FieldDef& field : Fields())
                    row.push_back(ConvertedTo(field.type, record[field.name]));
            }
            FState->AddRows(rows, onDuplicate, outcome);
            if (std::ssize(records) != page.limit)
                return outcome;
            page.after = source.KeyOf(records.back());
        }
    });
}

TableResult<bool> TTable::Update(const FieldValues& key, const NamedValues& changes)
{
    return Guarded([&] { return Take(UpdateWhere({CompareKey(KeyFields(), "="), key}, changes)) > 0; });
}

TableResult<std::int64_t> TTable::UpdateWhere(const RowFilter& filter, const NamedValues& changes)
{
    return FState->Write([&] {
        QStringList assignments;
        for (const NamedValue& change : changes)
            assignments << QuoteName(change.field) + " = ?";
        TStatement update(FState->connection,
                          "UPDATE " + SqlName() + " SET " + assignments.join(", ") + WhereClause(filter));

        FieldValues parameters(changes.size());
        parameters.insert(parameters.end(), filter.parameters.begin(), filter.parameters.end());
        update.Start(parameters);
        for (std::size_t position = 0; position < changes.size(); ++position)
            update.Bind(position, changes[position].value, Fields()[FState->PositionOf(changes[position].field)]);
        return update.Finish();
    });
}

TableResult<bool> TTable::Delete(const FieldValues& key)
{
    return Guarded([&] { return Take(DeleteWhere({CompareKey(KeyFields(), "="), key})) > 0; });
}

TableResult<std::int64_t> TTable::DeleteWhere(const RowFilter& filter)
{
    return Execute("DELETE FROM " + SqlName() + WhereClause(filter), filter.parameters);
}

TableResult<> TTable::AddField(const FieldDef& field)
{
    return Guarded([&] {
        Take(Execute("ALTER TABLE " + SqlName() + " ADD " + DeclareField(field)));
        FState->ReadStructure();
    });
}

TableResult<> TTable::Transact(const std::function<TableResult<>()>& work)
{
    return Guarded([&] { FState->connection.Atomically([&] { Take(work()); }); });
}

TableResult<TableRecords> TTable::Query(const QString& sql, const FieldValues& parameters) const
{
    return Guarded([&] {
        TableRecords records;
        Take(ForEach(sql, parameters, [&](const TTableRecord& record) { records.push_back(record); }));
        return records;
    });
}

TableResult<> TTable::ForEach(const QString& sql, const FieldValues& parameters,
                              const std::function<void(const TTableRecord&)>& visit) const
{
    return Guarded([&] {
        TStatement query(FState->connection, sql);
        query.RequireQuery();
        query.Start(parameters);
        while (query.Step())
            visit(query.Record());
    });
}

TableResult<std::int64_t> TTable::Execute(const QString& sql, const FieldValues& parameters)
{
    return FState->Write([&] { return FState->connection.Run(sql, parameters); });
}

TableResult<QString> TTable::Attach(const QString& path)
{
    return Guarded([&] {
        TTable other = Take(Open(path, TableAccess::Shared, FState->busyTimeout));
        const QString name = FState->connection.Attach(other.Path()) + '.' + QuoteName(other.Name());
        FState->attached.push_back(std::move(other));
        return name;
    });
}

TableResult<> TTable::DetachAll()
{
    return Guarded([&] {
        for (; !FState->attached.empty(); FState->attached.pop_back())
            FState->connection.DetachLast();
    });
}

TableResult<std::int64_t> TTable::MoveRows(const RowFilter& filter, const QString& attachedName)
{
    return FState->Write([&] {
        FState->connection.Run(QString("INSERT INTO %1 (%2) SELECT %2 FROM %3%4")
                                   .arg(attachedName, FState->FieldList(), SqlName(), WhereClause(filter)),
                               filter.parameters);
        return Take(DeleteWhere(filter));
    });
}

void TTable::InterruptOn(std::stop_token stop)
{
    FState->connection.InterruptOn(std::move(stop));
}

TableResult<> TTable::Pack()
{
    return Guarded([&] {
        if (FState->access != TableAccess::Exclusive)
            FState->connection.Fail(TableError::Failure, "packing needs exclusive access");
        FState->connection.Run("VACUUM");
    });
}

} // namespace telvo
