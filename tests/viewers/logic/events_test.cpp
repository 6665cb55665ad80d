#include "tests/support/files.h"
#include "tests/viewers/site/site.h"
#include "viewers/events/event_query.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace journview;
using namespace std::chrono_literals;

QString Exported(const EventSelection& selection)
{
    TJob job;
    QString text = "failed";
    if (const auto result = RunEventQuery(ReadDatabaseLocation(), selection, job)) {
        text.clear();
        WriteDelimited(*result, ',', false, [&](const QString& line, bool) { text += line; });
    }
    return text;
}

TEST(Events, SelectionTextsAndQuickWords)
{
    EXPECT_EQ(ParseSelection("").count(), 38U);
    EXPECT_EQ(SelectionText(ParseSelection("|12||0||43|7")), "|0||12|");
    EXPECT_EQ(SelectionText(CodesNamed("CALL")), "|9||10||11||13||18||26||28|");
    EXPECT_TRUE(CodesNamed("|").none());
}

TEST(Events, OneUnitShowsUnnamedCodesOnlyWithAllAndExportsQuotesDoubled)
{
    EventSelection selection{{AddUnit(1, "North")}, CodesNamed("*"), {FirstReading, FirstReading + 2h}};
    AddEvents(selection.units[0], {50}, 1);
    TTable events = *TTable::Open(EventTablePath(selection.units[0].dir));
    events.Insert(ValuesOf(EventRow{.time = FirstReading + 1h, .code = 14, .description = "Dial \"Bob\""})).OrThrow();
    events.Insert(ValuesOf(EventRow{.time = FirstReading + 2h, .code = 14, .deleted = true})).OrThrow();

    const QString dial = "\"3/1/2024 1:00:00 AM\",\"Dial \"\"Bob\"\"\",\r\n";
    selection.order = QueryOrder::TimeDescending;
    EXPECT_EQ(Exported(selection), dial + "\"3/1/2024 12:00:00 AM\",\"Code 50\",\r\n");
    selection.codes.reset(0);
    EXPECT_EQ(Exported(selection), dial);
}

TEST(Events, NamesakesMergeAndEveryQuerySeesNewEvents)
{
    const EventSelection selection{
        {AddUnit(1, "Well"), AddUnit(2, "Well")}, CodesNamed("*"), {FirstReading, FirstReading + 1h}};
    AddEvents(selection.units[0], {1}, 1);
    AddEvents(selection.units[1], {1}, 1);
    EXPECT_EQ(Exported(selection), QString("\"3/1/2024 12:00:00 AM\",\"Well\",\"Code 1\"\r\n").repeated(2));
    AddEvents(selection.units[1], {2}, 3);
    EXPECT_EQ(Exported(selection).count('\n'), 5);
    WriteFile(EventTablePath(selection.units[1].dir), "not a table");
    EXPECT_EQ(Exported(selection), "failed");
    // A failed merge leaves the merged table as the last one that worked.
    EXPECT_EQ(*TTable::Open(TablePath(ReadDatabaseLocation().folder, "Events_M"))->Count(), 5);
}

TEST(Events, AMergeOfMoreUnitsThanSqlCanAttachAtOnceHoldsThemAll)
{
    constexpr int UnitCount = 12;
    EventSelection selection{{}, CodesNamed("*"), {FirstReading, FirstReading + 1h}, QueryOrder::Unit};
    QString expected;
    for (int unit = 1; unit <= UnitCount; ++unit) {
        selection.units.push_back(AddUnit(unit, QString("Well %1").arg(unit, 2, 10, QChar('0'))));
        AddEvents(selection.units.back(), {unit}, 1);
        expected +=
            QString("\"3/1/2024 12:00:00 AM\",\"Well %1\",\"Code %2\"\r\n").arg(unit, 2, 10, QChar('0')).arg(unit);
    }
    EXPECT_EQ(Exported(selection), expected);
}

TEST(Events, ACopyNeverReplacesATableThatLivesInTheDatabaseFolder)
{
    const UnitRow other = AddUnit(1, "North");
    const UnitRow resident{.number = 2, .dir = ReadDatabaseLocation().folder};
    TTable::Open(SiteTable("units"))->Insert(ValuesOf(resident)).OrThrow();
    AddEvents(other, {1}, 1);
    AddEvents(resident, {1}, 5);
    EXPECT_EQ(Exported({{other}, CodesNamed("*")}), "failed");
    EXPECT_EQ(RowCount(SiteTable("events")), 5);
}

} // namespace
} // namespace telvo::test
