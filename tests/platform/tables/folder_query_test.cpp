#include "platform/tables/folder_query.h"

#include "platform/tables/table_files.h"
#include "tests/platform/tables/sample_table.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace telvo::test
