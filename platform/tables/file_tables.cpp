#include "platform/tables/file_tables.h"

#include "platform/tables/table.h"
#include "platform/tables/table_schema.h"

#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace telvo::sql {
namespace {

constexpr char ModuleName[] = "telvo_file";
// Without statistics of the files, a lookup by key is taken to be far cheaper than a scan, and more keys cheaper still.
constexpr double ScanCost = 1e6;
constexpr double CostPerCondition = 10;

/// SQLite's rule for the affinity of a declared type, as far as it tells numbers from the rest.
bool IsNumeric(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains("INT"))
        return true;
    for (const char* text : {"CHAR", "CLOB", "TEXT", "BLOB"}) {
        if (type.contains(text))
            return false;
    }
    return !type.isEmpty();
}

const char* OperatorOf(unsigned char op)
{
    switch (op) {
    case SQLITE_INDEX_CONSTRAINT_EQ:
        return "=";
    case SQLITE_INDEX_CONSTRAINT_GT:
        return ">";
    case SQLITE_INDEX_CONSTRAINT_LE:
        return "<=";
    case SQLITE_INDEX_CONSTRAINT_LT:
        return "<";
    case SQLITE_INDEX_CONSTRAINT_GE:
        return ">=";
    default:
        return nullptr;
    }
}

struct Column {
    QString name;
    QString type;
};

struct FileTable : sqlite3_vtab {
    std::unique_ptr<TConnection> connection;
    QString table;
    std::vector<Column> columns;
    bool reading = false;
};

struct FileCursor : sqlite3_vtab_cursor {
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement{nullptr, sqlite3_finalize};
    bool atEnd = true;
    sqlite3_int64 row = 0;
};

int Report(sqlite3_vtab* table, int code, const QString& message)
{
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
    return code;
}

int ReportInner(FileTable* table)
{
    sqlite3* inner = table->connection->Handle();
    return Report(table, sqlite3_errcode(inner), QString::fromUtf8(sqlite3_errmsg(inner)));
}

int Connect(sqlite3* db, void* files, int argc, const char* const* argv, sqlite3_vtab** created, char** error)
{
    const auto* owner = static_cast<TFileTables*>(files);
    bool number = argc == 4;
    const std::size_t index = number ? QByteArray(argv[3]).toULongLong(&number) : 0;
    try {
        if (!number)
            throw TFailure(TableError::Failure, "a file table takes the number of its file");
        const TFileTables::File& file = owner->At(index);
        auto table = std::make_unique<FileTable>();
        table->connection = std::make_unique<TConnection>(file.path, QString(), DefaultBusyTimeout);
        table->connection->InterruptOn(owner->Stop());
        table->table = file.table;
        // The file is only read, whatever it holds.
        table->connection->Run("PRAGMA query_only = ON");
        TStatement fields(*table->connection, "SELECT name, type FROM pragma_table_info(?)");
        QStringList declared;
        for (const TTableRecord& field : fields.ReadAll({file.table})) {
            const Column& column = table->columns.emplace_back(field[0].ToText(), field[1].ToText());
            // A type is text of the file as well: quoted, it can declare no more than the one field.
            declared << QuoteName(column.name) + (column.type.isEmpty() ? QString() : ' ' + QuoteName(column.type));
        }
        if (table->columns.empty())
            throw TFailure(TableError::NotATable, "the file holds no table " + file.table);
        const QByteArray declaration = ("CREATE TABLE x (" + declared.join(", ") + ')').toUtf8();
        if (const int code = sqlite3_declare_vtab(db, declaration.constData()); code != SQLITE_OK)
            return code;
        sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
        *created = table.release();
        return SQLITE_OK;
    } catch (const TFailure& failure) {
        // A stop asked for while the file opens ends the statement as one asked for while it runs.
        *error = sqlite3_mprintf("%s", failure.what());
        return failure.Cause().kind == TableError::Interrupted ? SQLITE_INTERRUPT : SQLITE_ERROR;
    } catch (const std::exception& failure) {
        *error = sqlite3_mprintf("%s", failure.what());
        return SQLITE_ERROR;
    }
}

// A module whose creation and connection are one function would also answer, without its file, to its own name.
int Create(sqlite3* db, void* files, int argc, const char* const* argv, sqlite3_vtab** created, char** error)
{
    return Connect(db, files, argc, argv, created, error);
}

int Disconnect(sqlite3_vtab* base)
{
    auto* table = static_cast<FileTable*>(base);
    if (table->reading)
        sqlite3_exec(table->connection->Handle(), "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_free(table->zErrMsg);
    delete table;
    return SQLITE_OK;
}

/// Hands on the conditions that the file can judge as SQLite would, each as `field op ?`, and describes them in the
/// plan's text: one character per condition, the field's position after the operator's number.
int BestIndex(sqlite3_vtab* base, sqlite3_index_info* plan)
{
    const auto* table = static_cast<FileTable*>(base);
    QByteArray described;
    for (int k = 0; k < plan->nConstraint; ++k) {
        const auto& condition = plan->aConstraint[k];
        // Only a numeric field converts the other side alike in both places; with text, the other side's own type
        // would decide.
        if (!condition.usable || condition.iColumn < 0 || !OperatorOf(condition.op) ||
            !IsNumeric(table->columns.at(condition.iColumn).type) ||
            qstrcmp(sqlite3_vtab_collation(plan, k), "BINARY") != 0) {
            continue;
        }
        described += QByteArray::number(condition.op) + ':' + QByteArray::number(condition.iColumn) + ';';
        plan->aConstraintUsage[k].argvIndex = static_cast<int>(described.count(';'));
        plan->aConstraintUsage[k].omit = 0;
    }
    const int conditions = static_cast<int>(described.count(';'));
    plan->estimatedCost = ScanCost / (1 + CostPerCondition * conditions);
    plan->estimatedRows = static_cast<sqlite3_int64>(plan->estimatedCost);
    plan->idxStr = sqlite3_mprintf("%s", described.constData());
    plan->needToFreeIdxStr = 1;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    *cursor = new FileCursor;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor)
{
    delete static_cast<FileCursor*>(cursor);
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<FileCursor*>(base);
    const int code = sqlite3_step(cursor->statement.get());
    cursor->atEnd = code != SQLITE_ROW;
    ++cursor->row;
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : ReportInner(static_cast<FileTable*>(base->pVtab));
}

int Filter(sqlite3_vtab_cursor* base, int, const char* described, int argc, sqlite3_value** values)
{
    auto* cursor = static_cast<FileCursor*>(base);
    auto* table = static_cast<FileTable*>(base->pVtab);
    sqlite3* inner = table->connection->Handle();
    if (!table->reading) {
        if (sqlite3_exec(inner, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            return ReportInner(table);
        table->reading = true;
    }
    QStringList names, conditions;
    for (const Column& column : table->columns)
        names << QuoteName(column.name);
    for (const QByteArray& condition : QByteArray(described).split(';')) {
        if (condition.isEmpty())
            continue;
        const QList<QByteArray> parts = condition.split(':');
        // The collation is stated, in case the file declares another for the field.
        conditions << QString("%1 %2 (? COLLATE BINARY)")
                          .arg(QuoteName(table->columns.at(parts[1].toInt()).name), OperatorOf(parts[0].toInt()));
    }
    QString text = "SELECT " + names.join(", ") + " FROM " + QuoteName(table->table);
    if (!conditions.isEmpty())
        text += " WHERE " + conditions.join(" AND ");
    const QByteArray bytes = text.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(inner, bytes.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return ReportInner(table);
    cursor->statement.reset(statement);
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_bind_value(statement, k + 1, values[k]) != SQLITE_OK)
            return ReportInner(table);
    }
    cursor->row = 0;
    return Next(base);
}

int AtEnd(sqlite3_vtab_cursor* cursor)
{
    return static_cast<FileCursor*>(cursor)->atEnd;
}

int ColumnOf(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column)
{
    sqlite3_result_value(context, sqlite3_column_value(static_cast<FileCursor*>(cursor)->statement.get(), column));
    return SQLITE_OK;
}

// Keyed tables have no row ids: the position in the scan stands for one.
int RowId(sqlite3_vtab_cursor* cursor, sqlite3_int64* row)
{
    *row = static_cast<FileCursor*>(cursor)->row;
    return SQLITE_OK;
}

const sqlite3_module Module = [] {
    sqlite3_module module{};
    module.iVersion = 0;
    module.xCreate = Create;
    module.xConnect = Connect;
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xDestroy = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = AtEnd;
    module.xColumn = ColumnOf;
    module.xRowid = RowId;
    return module;
}();

} // namespace

TFileTables::TFileTables(TConnection& connection, std::stop_token stop) : FStop(std::move(stop))
{
    if (sqlite3_create_module_v2(connection.Handle(), ModuleName, &Module, this, nullptr) != SQLITE_OK)
        connection.Fail();
}

QString TFileTables::Declaration(const QString& name, const QString& path, const QString& inner)
{
    FFiles.push_back({path, inner});
    return QString("CREATE VIRTUAL TABLE temp.%1 USING %2(%3)").arg(QuoteName(name), ModuleName).arg(FFiles.size() - 1);
}

} // namespace telvo::sql
