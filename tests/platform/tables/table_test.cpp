#include "platform/tables/table.h"

#include "platform/tables/table_files.h"
#include "tests/platform/tables/sample_table.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QFileInfo>

#include <gmock/gmock.h>

#include <thread>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

std::vector<int> Codes(const TableRecords& records)
{
    std::vector<int> codes;
    for (const TTableRecord& record : records)
        codes.push_back(record["code"].ToInt());
    return codes;
}

TEST(Table, KeepsTypesAndValuesInAFileThatTheSqliteToolReads)
{
    const NamedValues row{
        {"time", SampleStart + 5ms}, {"a \"NOTE\"", "é'); DROP TABLE Log"}, {"Level", 1.25}, {"Done", true}};
    EXPECT_EQ(*TTable::Create(HomePath("Log.db"), SampleSchema())->Insert(row), 1);

    const TTable table = *TTable::Open(HomePath("") + "\\LOG.DB");
    EXPECT_EQ(table.Fields(), SampleSchema().fields);
    EXPECT_EQ(table.Find({SampleStart + 5ms, 1})->value().Values(),
              (FieldValues{SampleStart + 5ms, 1, {}, "é'); DRO", 1.25, true}));
    EXPECT_EQ(*table.Find({SampleStart, 1}), std::nullopt);
    EXPECT_EQ(RunProgram("sqlite3", {"Log.db", "SELECT * FROM Log; PRAGMA journal_mode"}).output,
              "2024-03-31 02:30:00.005|1||é'); DRO|1.25|1\ndelete\n");
}

TEST(Table, TellsDuplicatesFromOtherFailuresAndStoresNoPartOfAFailedBatch)
{
    TTable table = SampleTable(HomePath("Log.db"), 2);
    const std::vector batch{SampleRow(5), SampleRow(1), SampleRow(6)};
    EXPECT_TRUE(FailedWith(table.InsertAll(batch), TableError::Duplicate));
    EXPECT_TRUE(FailedWith(table.Update({SampleStart, 1}, {{"Code", 1}}), TableError::Duplicate));
    for (const FieldValues& bad :
         {FieldValues{{}, {}, 7, {}, {}, {}}, {SampleStart, {}, "x", {}, {}, {}}, {SampleStart}})
        EXPECT_TRUE(
            FailedWith(table.InsertAll(std::vector{SampleRow(5), bad}, OnDuplicate::Skip), TableError::Failure));
    EXPECT_FALSE(table.Insert({{"Time", SampleStart}, {"Nothing", 1}}));
    EXPECT_FALSE(table.Query("DELETE FROM Log RETURNING *"));
    EXPECT_FALSE(TTable::Open(table.Path(), TableAccess::ReadOnly)->DeleteWhere({}));
    EXPECT_THAT(Codes(*table.Select()), ElementsAre(0, 1));

    const InsertOutcome outcome = *table.InsertAll(batch, OnDuplicate::Skip);
    EXPECT_EQ(outcome.added, 2u);
    EXPECT_THAT(outcome.skipped, ElementsAre(1));
}

TEST(Table, NeverGivesANumberTwice)
{
    SampleTable(HomePath("Log.db"), 3).DeleteWhere({}).OrThrow();
    PackTableFile(HomePath("Log.db")).OrThrow();
    EXPECT_EQ(*TTable::Open(HomePath("Log.db"))->Insert({{"Time", SampleStart}}), 4);
}

TEST(Table, PagesByKeyInBothDirectionsWhileRowsChange)
{
    TTable table = SampleTable(HomePath("Log.db"), 8);
    RowSelection page{.filter = {"Code <> ? OR Code > 99", {3}}, .limit = 3};
    const TableRecords first = *table.Select(page);
    EXPECT_THAT(Codes(first), ElementsAre(0, 1, 2));

    EXPECT_TRUE(*table.Delete(table.KeyOf(first[2])));
    EXPECT_FALSE(*table.Update(table.KeyOf(first[2]), {{"Done", true}}));
    EXPECT_TRUE(*table.Update(table.KeyOf(first[0]), {{"Time", SampleStart + 270s}, {"A \"note\"", "123456789"}}));
    page.after = table.KeyOf(first.back());
    const TableRecords second = *table.Select(page);
    EXPECT_THAT(Codes(second), ElementsAre(4, 0, 5));
    EXPECT_EQ(second[1][3], "12345678");

    page.after = table.KeyOf(second[1]);
    page.backwards = true;
    EXPECT_THAT(Codes(*table.Select(page)), ElementsAre(4, 1));
}

TEST(Table, IsBusyDuringAnotherUsersTransactionWhichAFailureUndoes)
{
    TTable table = SampleTable(HomePath("Log.db"), 3);
    TTable other = *TTable::Open(table.Path(), TableAccess::Shared, 20ms);
    const auto result = table.Transact([&]() -> TableResult<> {
        EXPECT_EQ(*table.DeleteWhere({"Code > 0"}), 2);
        EXPECT_FALSE(table.InsertAll(std::vector{SampleRow(9), SampleRow(0)}));
        EXPECT_EQ(*table.Count(), 1);
        EXPECT_TRUE(FailedWith(other.DeleteWhere({}), TableError::Busy));
        return TableError{TableError::Failure, "changed my mind"};
    });
    EXPECT_EQ(result.Message(), "changed my mind");
    EXPECT_EQ(*other.DeleteWhere({}), 3);
}

TEST(Table, AnEndlessStatementIsInterruptedFromAnotherThread)
{
    TTable table = SampleTable(HomePath("Log.db"), 3);
    std::stop_source stop;
    table.InterruptOn(stop.get_token());
    std::jthread stopper;
    const auto result = table.Transact([&] {
        table.DeleteWhere({}).OrThrow();
        return table.ForEach(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n WHERE i = 1", {},
            [&](auto&) { stopper = std::jthread([&] { stop.request_stop(); }); });
    });
    EXPECT_TRUE(FailedWith(result, TableError::Interrupted));
    table.InterruptOn({});
    EXPECT_EQ(*table.Count(), 3);
}

TEST(TableFiles, AForeignFileIsRefusedAndLeftUntouched)
{
    const QString good = SampleTable(HomePath("Good.db"), 1).Path();
    const QString path = HomePath("Log.db");
    EXPECT_TRUE(FailedWith(TTable::Open(path), TableError::Missing));
    EXPECT_FALSE(Exists(path));

    for (const QByteArray& content : {QByteArray(), QByteArray("x"), QByteArray(5000, '\x08')}) {
        WriteFile(path, content);
        EXPECT_TRUE(FailedWith(TTable::OpenOrCreate(path, SampleSchema()), TableError::NotATable));
        EXPECT_TRUE(FailedWith(TTable::Create(HomePath("LOG.db"), SampleSchema()), TableError::Exists));
        EXPECT_TRUE(FailedWith(CopyTable(good, path), TableError::NotATable));
        EXPECT_TRUE(FailedWith(RenameTable(good, path), TableError::Exists));
        EXPECT_TRUE(FailedWith(DeleteTable(path), TableError::NotATable));
        EXPECT_EQ(ReadFile(path), content);
        EXPECT_THAT(ListFolder(), ElementsAre("Good.db", "Log.db"));
    }
}

TEST(TableFiles, CopiesTakeTheNewNameAndKeepSecretsPrivate)
{
    TableSchema schema = SampleSchema();
    schema.holdsSecrets = true;
    TTable table = *TTable::Create(HomePath("Log.db"), schema);
    for (int code : {1, 2}) {
        table.InsertAll(std::array{SampleRow(code)}).OrThrow();
        CopyTable(table.Path(), HomePath("Copy.db")).OrThrow();
    }
    EXPECT_EQ(RunProgram("sqlite3", {"Copy.db", "SELECT Code FROM Copy"}).output, "1\n2\n");
    for (const char* name : {"Log.db", "Copy.db"})
        EXPECT_FALSE(QFile::permissions(HomePath(name)) & (QFile::ReadGroup | QFile::ReadOther)) << name;
    DeleteTable(HomePath("copy.DB")).OrThrow();
    EXPECT_THAT(ListFolder(), ElementsAre("Log.db"));
}

TEST(TableFiles, ATableIsRebuiltWithItsFieldsMatchedByName)
{
    SampleTable(HomePath("Log.db"), 10'001);
    RenameTable(HomePath("Log.db"), HomePath("LogOld.db")).OrThrow();
    TTable table = *TTable::Create(HomePath("Log.db"), {.fields = {{"CODE"}}, .key = {"CODE"}});
    table.AddField({"A \"note\"", FieldType::Text, 2}).OrThrow();
    table.AddField({"New", FieldType::Boolean}).OrThrow();

    const TTable old = *TTable::Open(HomePath("LogOld.db"));
    EXPECT_EQ(old.Name(), "LogOld");
    EXPECT_EQ(table.AppendRowsOf(old)->added, 10'001u);
    EXPECT_EQ(table.Find({10'000})->value().Values(), (FieldValues{10'000, "no", {}}));
}

TEST(TableFiles, ARebuildConvertsFieldsThatChangedTheirTypeUnlessThatLosesSomething)
{
    using enum FieldType;
    TTable old = *TTable::Create(HomePath("Old.db"), {.fields = {{"Id", Float}, {"Port", Text}, {"Seen", Text}}});
    old.InsertAll(std::vector<FieldValues>{{1.0, "99", SampleStart}, {2.0, "", {}}}).OrThrow();
    TTable table = *TTable::Create(HomePath("New.db"), {.fields = {{"Id"}, {"Port"}, {"Seen", Timestamp}}});
    table.AppendRowsOf(old).OrThrow();
    const TableRecords rows = *table.Select();
    EXPECT_EQ(rows.at(0).Values(), (FieldValues{1, 99, SampleStart}));
    EXPECT_EQ(rows.at(1).Values(), (FieldValues{2, {}, {}}));

    for (const char* port : {"COM1", "1.5"}) {
        old.UpdateWhere({}, {{"Port", port}}).OrThrow();
        EXPECT_FALSE(table.AppendRowsOf(old)) << port;
    }
}

TEST(TableFiles, PackingWaitsForTheLastUserEvenAKilledOne)
{
    const QString path = HomePath("Log.db");
    SampleTable(path, 5000).DeleteWhere({"Code > 0"}).OrThrow();
    const qint64 size = QFileInfo(path).size();
    TProcess holder("table_peer", {"hold", path});
    holder.ReadLine();
    EXPECT_TRUE(FailedWith(PackTableFile(path), TableError::Busy));
    EXPECT_TRUE(FailedWith(DeleteTable(path), TableError::Busy));
    EXPECT_TRUE(FailedWith(RenameTable(path, HomePath("Old.db")), TableError::Busy));

    holder.Kill();
    TTable table = *TTable::Open(path, TableAccess::Exclusive);
    EXPECT_TRUE(FailedWith(TTable::Open(path, TableAccess::Shared, 20ms), TableError::Busy));
    table.Pack().OrThrow();
    EXPECT_LT(QFileInfo(path).size(), size / 4);
    EXPECT_EQ(*table.Count(), 1);
}

} // namespace
} // namespace telvo::test
