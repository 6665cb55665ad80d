#include "tests/support/files.h"
#include "tests/viewers/site/site.h"
#include "viewers/readings/archive.h"
#include "viewers/readings/compare_query.h"
#include "viewers/readings/maintenance.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace histview;
using namespace std::chrono_literals;
using testing::ElementsAre;

const TimeFrame FirstDay = TimeFrame{FirstReading, FirstReading}.WholeDays();

struct Readings : testing::Test {
    Readings()
    {
        QObject::connect(&job, &TJob::StatusLineLogged, [this](const QString& line) { log << line; });
        AddUnit(1, "North");
    }

    Selection Everything()
    {
        Selection all{database.folder, LoadUnits(database, job)};
        all.points = LoadDataPoints(database.folder, all.units, job);
        all.frame = GetQueryDateTimeRange(all, job);
        return all;
    }

    const DatabaseLocation database = ReadDatabaseLocation();
    TJob job;
    QStringList log;
};

TEST_F(Readings, ListsUnitsWithLogsThenArchivesAndSkipsStrayFiles)
{
    AddUnit(2, "North");
    AddUnit(3, "No log");
    AddDataLog(1, {"Level"}, 4);
    AddDataLog(2, {""}, 4);
    ArchiveRows(database.folder, 1, FirstDay, job);
    WriteFile(SiteTable("Archive_x"), "");
    QStringList lines;
    for (const TUafRec& point : Everything().points)
        lines << point.ListLine();
    EXPECT_THAT(lines, ElementsAre("North   I,0,1   Level   ft", "UNIT_2   I,0,1   I_0_1_DUP_0   ft",
                                   "Archive_1_240301_240301_North   I,0,1   Level   ft"));
    EXPECT_THAT(log, testing::Contains("Archive_x.db is not an Archive file"));
}

TEST_F(Readings, ListsAMapOfMoreThan1024Points)
{
    QStringList names;
    for (int point = 1; point <= 1100; ++point)
        names << QString("P%1").arg(point);
    AddDataLog(1, names, 1);
    const std::vector<TUafRec> points = Everything().points;
    ASSERT_EQ(points.size(), 1100U);
    EXPECT_EQ(points.back().ListLine(), "North   I,0,1100   P1100   ft");
}

TEST_F(Readings, EachArchiveOfAUnitGivesItsOwnReadings)
{
    AddDataLog(1, {"Level"}, 2 * RecordsPerDay);
    ArchiveRows(database.folder, 1, FirstDay, job);
    ArchiveRows(database.folder, 1, TimeFrame{FirstReading + 24h, FirstReading + 24h}.WholeDays(), job);
    Selection selection = Everything();
    const TUnitRec second = selection.units.back();
    ASSERT_EQ(second.listText, "Archive_1_240302_240302_North");
    selection.units = {second};
    std::erase_if(selection.points, [&](const TUafRec& point) { return point.unit != second; });
    ASSERT_EQ(selection.points.size(), 1U);

    const TableRecords rows = *RunCompareQuery(selection, job).value().rows.Rows(0, 1000);
    ASSERT_EQ(rows.size(), static_cast<size_t>(RecordsPerDay));
    EXPECT_TRUE(rows[0].Values() == (FieldValues{FirstReading + 24h, ReadingOf(1, 1, RecordsPerDay)}));
}

TEST(ColumnNames, KeepToTheBudgetAndNeverClash)
{
    const auto names = [](const QStringList& descriptions, const QString& unitText = {}) {
        Selection selection{.units = std::vector<TUnitRec>(unitText.isEmpty() ? 1 : 2)};
        for (const QString& description : descriptions)
            selection.points.push_back({.unit = {.listText = unitText}, .description = description});
        return CompareColumnNames(selection).join(' ');
    };
    EXPECT_EQ(names({"Level", "Level", "Tank #1 level (m)"}), "LEVEL LEVEL_0 TANK__1_LEVEL__M_");
    EXPECT_EQ(names({"Level 0", "Level", "Level", "DateTime"}), "LEVEL_0 LEVEL LEVEL_1 DATETIME_2");
    EXPECT_EQ(names({"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"}),
              "CDEFGHIJKLMNOPQRSTUVWXYZ FGHIJKLMNOPQRSTUVWXYZ_0");
    EXPECT_EQ(names({"A", "B"}, "abcdefghijklmnopqrstuvwxyz"), "CDEFGHIJKLMNOPQRSTUVWXYZ_ CDEFGHIJKLMNOPQRSTUVWXYZ__0");
}

TEST_F(Readings, EachEntryFillsItsOwnColumnsAndGapsStayNull)
{
    AddUnit(2, "South");
    AddDataLog(1, {"Level"}, 2 * RecordsPerDay);
    AddDataLog(2, {"Flow", "Head", "Amps"}, 4000); // More than one slice, which must not end within a record.
    ArchiveRows(database.folder, 1, FirstDay, job);
    TTable::Open(SiteTable("DATALOG_2"))->Delete({FirstReading + 97 * LogInterval, 2}).OrThrow();

    const TableRecords rows = *RunCompareQuery(Everything(), job).value().rows.Rows(0, 5000);
    ASSERT_EQ(rows.size(), 4000U);
    for (int record = 0; record < 4000; ++record) {
        const auto reading = [&](bool logged, int unit, int point) {
            return logged ? FieldValue(ReadingOf(unit, point, record)) : FieldValue();
        };
        ASSERT_TRUE(rows[record].Values() ==
                    (FieldValues{FirstReading + record * LogInterval, reading(record / RecordsPerDay == 1, 1, 1),
                                 reading(true, 2, 1), reading(record != 97, 2, 2), reading(true, 2, 3),
                                 reading(record < RecordsPerDay, 1, 1)}))
            << record;
    }
}

TEST_F(Readings, AnAbortedQueryKeepsTheRowsSoFar)
{
    AddDataLog(1, {"Level"}, 25'000);
    QObject::connect(&job, &TJob::ProgressStepped, &job, &TJob::Abort);
    EXPECT_EQ(RunCompareQuery(Everything(), job).value().rows.Count(), 10'000);
}

TEST_F(Readings, RestoreSkipsOnlyDuplicates)
{
    AddDataLog(1, {"Level"}, 2 * RecordsPerDay);
    TTable live = *TTable::Open(SiteTable("DATALOG_1"));
    live.Insert({{"DATETIME", FirstReading + 24h - 1s}, {"UAF_ID", 1}}).OrThrow();
    EXPECT_EQ(ArchiveRows(database.folder, 1, {FirstReading + 5h, FirstReading + 6h}, job), 97);
    TTable archive = *TTable::Open(SiteTable("Archive_1_240301_240301"));

    TTable readOnly = *TTable::Open(live.Path(), TableAccess::ReadOnly);
    EXPECT_THROW(RestoreRows(archive, readOnly, FirstDay, job), Exception);
    live.Insert({{"DATETIME", FirstReading}, {"UAF_ID", 1}}).OrThrow();
    const RestoreCounts counts = RestoreRows(archive, live, FirstDay, job);
    EXPECT_EQ(counts.restored, 96);
    EXPECT_EQ(counts.skipped, 1);
}

TEST_F(Readings, DeleteActsOnTheEntrysTableAndKeepsMapRowsThatAreStillNeeded)
{
    AddUnit(2, "South");
    AddDataLog(1, {"Level"}, 2 * RecordsPerDay);
    AddDataLog(2, {"Flow", "Head"}, 4);
    ArchiveRows(database.folder, 1, FirstDay, job);
    Selection selection = Everything();
    selection.points = {selection.points.at(1), selection.points.at(3)};

    EXPECT_EQ(EmptyDataLogFiles(selection, job), 3);
    EXPECT_EQ(RowCount(SiteTable("Archive_1_240301_240301")), 0);
    EXPECT_EQ(RowCount(SiteTable("DATALOG_1")), RecordsPerDay);
    EXPECT_EQ(RowCount(SiteTable("UAFMAP_1")), 1);
    EXPECT_EQ(RowCount(SiteTable("DATALOG_2")), 4);
    EXPECT_EQ(RowCount(SiteTable("UAFMAP_2")), 1);
}

} // namespace
} // namespace telvo::test
