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

TEST(FolderQuery, TakesTenTablesAndRefusesMore)
{
    QStringList names;
    for (int number = 0; number < 11; ++number) {
        names << QString("T%1").arg(number);
        CreateTable(HomePath(names.last() + ".db"), SampleSchema()).OrThrow();
    }
    EXPECT_EQ(Ask("SELECT 1 FROM " + names.first(10).join(',')).Message(), "");
    EXPECT_TRUE(Ask("SELECT 1 FROM " + names.join(',')).Message().contains("too many"));
}

} // namespace
} // namespace telvo::test
