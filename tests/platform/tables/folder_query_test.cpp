#include "platform/tables/folder_query.h"

#include "platform/tables/file_tables.h"
#include "platform/tables/sql_connection.h"

#include "platform/tables/table_files.h"
#include "tests/platform/tables/sample_table.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <sqlite3.h>

namespace telvo::test {
namespace {

TableResult<TFolderQuery> Ask(const QString& sql)
{
    return TFolderQuery::Run(HomePath("."), sql);
}

TEST(FolderQuery, JoinsFilesByNameComparesDatesAndHoldsNothingOpen)
{
    SampleTable(HomePath("Log.db"), 4);
    QFile::rename(HomePath("Log.db"), HomePath("ByHand.db"));
    SampleTable(HomePath("Log.db"), 10);

    const TFolderQuery result =
        *Ask("SELECT L.Time, H.Code -- it's a copy\nFROM byhand H RIGHT JOIN LOG L USING (Num) "
             "WHERE L.Time BETWEEN '3/31/2024 2:33:00 AM' AND '4/1/2024' ORDER BY L.Time DESC;");
    EXPECT_TRUE(DeleteTable(HomePath("Log.db")));
    EXPECT_EQ(result.Count(), 7);
    EXPECT_EQ(result.Fields()[0], (FieldDef{"Time", FieldType::Timestamp}));
    const TableRecords rows = *result.Rows(5, 100);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]["Code"].IsNull());
    EXPECT_EQ(rows[1].Values(), (FieldValues{SampleStart + std::chrono::minutes(3), 3}));
}

TEST(FolderQuery, AnythingButOneSelectFailsAndChangesNothing)
{
    SampleTable(HomePath("Log.db"), 3);
    const QByteArray before = ReadFile("Log.db");
    for (const QString& sql : QStringList{
             "", "DELETE FROM Log", "UPDATE Log SET Code = NULL RETURNING *", "DROP TABLE Log", "CREATE TABLE x (a)",
             "SELECT * FROM Log; DELETE FROM Log", "SELECT * FROM Log; DELETE FROM attached0.Log", "SELECT 1; SELECT 2",
             "PRAGMA journal_mode = WAL", "BEGIN", "ATTACH '" + HomePath("Log.db") + "' AS x",
             "VACUUM INTO '" + HomePath("x.db") + "'", "SELECT * FROM Missing", "SELECT * FROM \"./Log\"",
             "SELECT \"Nothing\" FROM Log", "SELECT load_extension('libm.so.6')"}) {
        EXPECT_FALSE(Ask(sql)) << sql.toStdString();
    }
    EXPECT_EQ(ReadFile("Log.db"), before);
    EXPECT_THAT(ListFolder(), testing::ElementsAre("Log.db"));
}

TEST(FolderQuery, NamesAHundredTablesReadOnlyAndStopsWhenAsked)
{
    QStringList selects;
    for (int number = 0; number < 100; ++number) {
        const QString name = QString("T%1").arg(number);
        SampleTable(HomePath(name + ".db"), number % 3 + 1);
        selects << QString("SELECT Time, Code, '%1' AS Source FROM %1 WHERE Time >= '3/31/2024 2:31:00 AM'").arg(name);
    }
    const QByteArray before = ReadFile("T99.db");
    const TFolderQuery result = *Ask(selects.join(" UNION ALL "));
    // The tables hold 1, 2 or 3 rows in turn, all but the first of them after 2:31.
    EXPECT_EQ(result.Count(), 33 * 1 + 33 * 2);
    EXPECT_EQ(result.Fields()[0], (FieldDef{"Time", FieldType::Timestamp}));
    EXPECT_EQ(result.Rows(0, 1)->front().Values(), (FieldValues{SampleStart + std::chrono::minutes(1), 1, "T1"}));
    QStringList joined;
    for (int number = 2; number < 100; number += 8)
        joined << QString("T%1").arg(number);
    EXPECT_EQ(Ask("SELECT COUNT(*) FROM " + joined.join(',')).Message(), "");
    EXPECT_FALSE(Ask("SELECT * FROM T1 UNION ALL SELECT * FROM T2 WHERE Code IN (SELECT 1 FROM T3); DELETE FROM T99"));
    EXPECT_FALSE(Ask("CREATE VIRTUAL TABLE temp.x USING telvo_file(0)"));
    EXPECT_FALSE(Ask("SELECT * FROM telvo_file"));
    EXPECT_EQ(ReadFile("T99.db"), before);

    // Every row of a table joins every row of the next, ever again: only the request ends it.
    std::stop_source stop;
    std::jthread asking([&] {
        const auto endless = TFolderQuery::Run(HomePath("."),
                                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                               "SELECT n.i, T2.Code FROM n, T2, T5, T8 WHERE T2.Code = n.i % 3",
                                               {}, stop.get_token());
        EXPECT_TRUE(FailedWith(endless, TableError::Interrupted)) << endless.Message().toStdString();
    });
    stop.request_stop();
}

TEST(FolderQuery, AStopWhileATableOpensIsAnInterruption)
{
    // The connection that declares the table does not watch the stop, as one that has just begun a statement when
    // the stop comes; the file's own connection is the first to see it.
    SampleTable(HomePath("T0.db"), 1);
    const TTable table = *TTable::Open(HomePath("T0.db"), TableAccess::ReadOnly);
    sql::TConnection connection({}, {}, DefaultBusyTimeout);
    std::stop_source stop;
    sql::TFileTables files(connection, stop.get_token());
    stop.request_stop();
    try {
        connection.Run(files.Declaration("T0", table.Path(), table.Name()));
        ADD_FAILURE() << "The table was declared";
    } catch (const sql::TFailure& failure) {
        EXPECT_EQ(failure.Cause().kind, TableError::Interrupted) << failure.Cause().message.toStdString();
    }
}

/// Runs statements on a file made by hand, as the sqlite3 tool would.
class TByHand {
public:
    explicit TByHand(const QString& path) { sqlite3_open(QFile::encodeName(path), &FHandle); }
    ~TByHand() { sqlite3_close(FHandle); }
    TByHand(const TByHand&) = delete;
    TByHand& operator=(const TByHand&) = delete;

    void Run(const QString& sql)
    {
        ASSERT_EQ(sqlite3_exec(FHandle, sql.toUtf8(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

    /// The first value of each row, as text, in order.
    QStringList Column(const QString& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(FHandle, sql.toUtf8(), -1, &statement, nullptr) != SQLITE_OK)
            return {QString::fromUtf8(sqlite3_errmsg(FHandle))};
        QStringList values;
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return values;
    }

private:
    sqlite3* FHandle = nullptr;
};

QStringList FirstColumn(const TableResult<TFolderQuery>& result)
{
    if (!result)
        return {result.Message()};
    QStringList values;
    for (const TTableRecord& row : *result->Rows(0, result->Count()))
        values << row[0].ToText();
    return values;
}

// A condition that goes on to the file must find there what SQLite finds in a table of its own: every type of field
// against text, numbers, NULL and blobs, and against the fields of another table, whose type then decides.
TEST(FolderQuery, ConditionsFindTheRowsThatSqliteFindsItself)
{
    const QStringList values{"1",   "'1'",  "'01'",  "1.0",   "'1.0'",
                             "2.5", "NULL", "x'01'", "'abc'", "'2024-03-31 02:31:00.000'"};
    {
        TByHand other(HomePath("Other.db"));
        other.Run("CREATE TABLE Other (s TEXT, i INTEGER, u)");
        for (const QString& value : values)
            other.Run(QString("INSERT INTO Other VALUES (%1, %1, %1)").arg(value));
    }
    TByHand log(HomePath("Log.db"));
    log.Run("CREATE TABLE Log (k INTEGER PRIMARY KEY, i INTEGER, r FLOAT, t DATETIME, s VARCHAR(10), u, "
            "c CHAR(3) COLLATE NOCASE); CREATE INDEX ByI ON Log (i); CREATE INDEX ByT ON Log (t)");
    for (qsizetype row = 0; row < values.size(); ++row)
        log.Run(QString("INSERT INTO Log VALUES (%1, %2, %2, %2, %2, %2, %2)").arg(row + 1).arg(values[row]));
    log.Run("ATTACH '" + HomePath("Other.db") + "' AS other");

    for (const QString& field : QStringList{"k", "i", "r", "t", "s", "u", "c"}) {
        for (const QString& compared : QStringList{"=", "<", ">=", "IN"}) {
            for (const QString& value : values + QStringList{"Other.s", "Other.i", "Other.u"}) {
                const QString sql = QString("SELECT L.k || '/' || %1 FROM Log L, Other WHERE L.%2 %3 %4 ORDER BY 1")
                                        .arg(value.startsWith("Other") ? "quote(" + value + ')' : "''", field, compared,
                                             compared == "IN" ? '(' + value + ')' : value);
                EXPECT_EQ(FirstColumn(Ask(sql)), log.Column(QString(sql).replace("Other", "other.Other")))
                    << sql.toStdString();
            }
        }
    }
}

// The types of a file made by hand are text of the file too: they declare one field each, however they are quoted.
TEST(FolderQuery, ReadsAFileWhoseTypesHoldQuotesAndCommas)
{
    TByHand(HomePath("ByHand.db"))
        .Run("CREATE TABLE ByHand (a \"INT, b TEXT\", c DATETIME, d 'x''y');"
             "INSERT INTO ByHand VALUES (5, '2024-01-01 00:00:00.000', 'd')");
    const TFolderQuery result = *Ask("SELECT * FROM ByHand WHERE c > '2023' AND a = 5");
    EXPECT_EQ(result.Fields().size(), 3u);
    EXPECT_EQ(FirstColumn(result), QStringList{"5"});
    EXPECT_FALSE(Ask("SELECT b FROM ByHand"));
}

} // namespace
} // namespace telvo::test
