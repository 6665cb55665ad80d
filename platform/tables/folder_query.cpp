#include "platform/tables/folder_query.h"

#include "platform/core/date_text.h"
#include "platform/tables/file_tables.h"
#include "platform/tables/sql_connection.h"
#include "platform/tables/table.h"
#include "platform/tables/table_files.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace telvo {

using sql::Guarded;
using sql::Take;
using sql::TConnection;
using sql::TStatement;

namespace {

/// Rewrites quoted dates in the operator's form to the stored form.
QString WithStoredTimes(const QString& sql)
{
    // Comments and bracketed names are matched only so that a quote inside them opens no text.
    static const QRegularExpression token(R"re(--[^\n]*|/\*.*?\*/|\[[^\]]*\]|`[^`]*`|('[^']*')+|("[^"]*")+)re",
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression date(R"(^['"](\d+/\d+/\d+( .*)?)['"]$)");
    QString rewritten;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(sql)) {
        const QRegularExpressionMatch literal = date.match(match.captured());
        const auto time = ParseDateTime(literal.captured(1));
        if (!literal.hasMatch() || !time)
            continue;
        rewritten += sql.mid(copied, match.capturedStart() - copied) + '\'' + FieldValue(*time).ToText() + '\'';
        copied = match.capturedEnd();
    }
    return rewritten + sql.mid(copied);
}

/// A connection that reads a folder's tables, and makes each known when a statement first misses it.
class TFolderReader {
public:
    TFolderReader(QString folder, std::stop_token stop)
        : FFolder(std::move(folder)), FConnection({}, {}, DefaultBusyTimeout), FFiles(FConnection, stop)
    {
        FConnection.InterruptOn(std::move(stop));
        sqlite3_set_authorizer(FConnection.Handle(), Authorize, this);
    }

    TStatement Prepare(const QString& sql)
    {
        static const QRegularExpression missing(R"(^no such table: ([^/\\]+)$)");
        for (;;) {
            FTrusted = false;
            auto statement = Guarded([&] { return TStatement(FConnection, sql); });
            if (sqlite3_errcode(FConnection.Handle()) == SQLITE_AUTH)
                FConnection.Fail(TableError::Failure, "only a SELECT can be run here");
            const QRegularExpressionMatch match = missing.match(statement.Message());
            FTrusted = match.hasMatch();
            if (!FTrusted || !Offer(match.captured(1))) {
                FTrusted = false;
                return Take(std::move(statement));
            }
        }
    }

private:
    static int Authorize(void* self, int action, const char*, const char*, const char*, const char*)
    {
        const bool reads =
            action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_FUNCTION || action == SQLITE_RECURSIVE;
        return reads || static_cast<TFolderReader*>(self)->FTrusted ? SQLITE_OK : SQLITE_DENY;
    }

    /// Makes the file of that name known to SQL. False when there is none, or it was known before.
    bool Offer(const QString& name)
    {
        const QString path = FFolder + '/' + name + ".db";
        if (FOffered.contains(name, Qt::CaseInsensitive) || !TableExists(path))
            return false;
        FOffered << name;
        // Open, the table stays shared while the statement reads it.
        const TTable& table = FTables.emplace_back(Take(TTable::Open(path, TableAccess::ReadOnly)));
        FConnection.Run(FFiles.Declaration(name, table.Path(), table.Name()));
        return true;
    }

    QString FFolder;
    QStringList FOffered;
    bool FTrusted = false;
    std::vector<TTable> FTables;
    TConnection FConnection;
    sql::TFileTables FFiles;
};

/// The result's fields under names that cannot clash.
TableSchema ScratchSchema(const FieldDefs& fields)
{
    TableSchema schema;
    for (const FieldDef& field : fields)
        schema.fields.push_back({QString("c%1").arg(schema.fields.size()), field.type});
    return schema;
}

} // namespace

TableResult<TFolderQuery> TFolderQuery::Run(const QString& folder, const QString& sql, const FieldValues& parameters,
                                            std::stop_token stop)
{
    return Guarded([&] {
        TFolderReader reader(folder, std::move(stop));
        TStatement query = reader.Prepare(WithStoredTimes(sql));
        query.RequireQuery();
        query.Start(parameters);

        TFolderQuery result;
        result.FFields = query.Fields();
        result.FScratch = std::make_shared<TConnection>(QString(), QString(), DefaultBusyTimeout);
        TConnection& scratch = *result.FScratch;
        scratch.Run(DeclareTable("result", ScratchSchema(result.Fields())).front());
        scratch.Atomically([&] {
            TStatement insert(scratch, "INSERT INTO result VALUES (" + sql::Placeholders(result.Fields().size()) + ')');
            // The values pass as SQLite holds them; `Rows` reads them by the query's own field types.
            for (; query.Step(); ++result.FCount) {
                insert.BindRowOf(query);
                insert.Finish();
            }
        });
        return result;
    });
}

TableResult<TableRecords> TFolderQuery::Rows(std::int64_t first, std::int64_t count) const
{
    return Guarded([&] {
        TStatement page(*FScratch, "SELECT * FROM result WHERE rowid > ? ORDER BY rowid LIMIT ?");
        TableRecords records;
        for (const TTableRecord& record : page.ReadAll({first, count}))
            records.emplace_back(FFields, record.Values());
        return records;
    });
}

} // namespace telvo
