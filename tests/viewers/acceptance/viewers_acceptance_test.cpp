#include "tests/gui/program.h"
#include "tests/viewers/site/site.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

const QStringList Points{"Level", "Flow", "Amps"};

/// Where a click puts the cursor in the hour of a time box that shows a one-digit hour.
QPoint InTheHour(const TControl& box)
{
    constexpr int FrameAndHalfADigit = 6;
    return {FrameAndHalfADigit, box.Place().height() / 2};
}

TEST(AcceptanceHistview, TheSqlEditorJoinsTheDataLogsOfTwelveUnits)
{
    QStringList selects;
    for (int unit = 1; unit <= 12; ++unit) {
        AddDataLog(AddUnit(unit, QString("Station %1").arg(unit)).number, Points, unit);
        selects << QString("SELECT DATETIME, READING FROM DataLog_%1 WHERE UAF_ID = 2").arg(unit);
    }
    TGuiProgram program("Histview");
    const TControl main = program["FrmDatalog"];
    main.Menu({"File", "Sql Editor"});
    const TControl editor = program["frmSqlEdit"];
    editor["reSql"].SetText(selects.join("\nUNION ALL "));
    editor["Execute Sql"].Click();
    // 1 + 2 + ... + 12 readings of the point.
    main["lblResults"].WaitForText("78");
    EXPECT_EQ(editor["lblFailure"].Text(), "");
    editor["Close"].Click();
    main["Close"].Click();
    EXPECT_EQ(program.Process().Wait(), 0);
}

// Typed over the whole of a date or time box, each field of the value takes: the month and the hour too, and "P".
TEST(AcceptanceHistview, ATimeFrameTypedOverTheWholeBoxesTakes)
{
    AddDataLog(AddUnit(1, "North").number, Points, 40 * RecordsPerDay);
    TGuiProgram program("Histview");
    const TControl wizard = program["frmSelectUafs"];
    wizard["lbUnits"].ClickItem("North", {.twice = true});
    wizard["lbUafs"].ClickCell(0, 0, {.twice = true});
    wizard["btnRun"].WaitUntilShown();
    wizard["dtpFromDate"].SetText("3/2/2024\t");
    wizard["dtpFromTime"].SetText("6:00:00 P\t");
    wizard["dtpToDate"].SetText("3/3/2024\t");
    wizard["dtpToTime"].SetText("5:59:59 AM\t");
    EXPECT_EQ(wizard["dtpFromTime"].Text(), "6:00:00 PM");
    EXPECT_EQ(wizard["dtpToDate"].Text(), "3/3/2024");
    wizard["btnRun"].Click();
    // From 6 PM to 6 AM, four readings an hour.
    program["FrmDatalog"]["lblResults"].WaitForText("48");
}

// Without "AM" or "PM" a time is in 24-hour form, whatever half the box showed before.
TEST(AcceptanceHistview, ATimeFrameTypedInTwentyFourHourFormIsTheTimeItNames)
{
    AddDataLog(AddUnit(1, "North").number, Points, 40 * RecordsPerDay);
    TGuiProgram program("Histview");
    const TControl wizard = program["frmSelectUafs"];
    wizard["lbUnits"].ClickItem("North", {.twice = true});
    wizard["lbUafs"].ClickCell(0, 0, {.twice = true});
    wizard["btnRun"].WaitUntilShown();
    wizard["dtpFromDate"].SetText("3/2/2024\t");
    wizard["dtpToTime"].SetText("5:00:00 PM\t");
    wizard["dtpFromTime"].SetText("18:00:00\t");
    wizard["dtpToDate"].SetText("3/3/2024\t");
    wizard["dtpToTime"].SetText("05:59:59\t");
    EXPECT_EQ(wizard["dtpFromTime"].Text(), "6:00:00 PM");
    EXPECT_EQ(wizard["dtpToTime"].Text(), "5:59:59 AM");
    wizard["btnRun"].Click();
    program["FrmDatalog"]["lblResults"].WaitForText("48");
}

// Tabbed into, a time box selects its hour alone; a click or a double-click puts the cursor in the hour. The time
// typed after each is the time it names all the same.
TEST(AcceptanceHistview, ATimeTypedAfterTabOrAClickIsTheTimeItNames)
{
    AddDataLog(AddUnit(1, "North").number, Points, 40 * RecordsPerDay);
    TGuiProgram program("Histview");
    const TControl wizard = program["frmSelectUafs"];
    wizard["lbUnits"].ClickItem("North", {.twice = true});
    wizard["lbUafs"].ClickCell(0, 0, {.twice = true});
    wizard["btnRun"].WaitUntilShown();
    wizard["dtpFromTime"].SetText("1:00:00 AM\t");
    wizard["dtpToTime"].SetText("5:00:00 PM\t");

    wizard["dtpFromDate"].SetText("3/2/2024");
    wizard.Type("\t18:00:00\t");
    EXPECT_EQ(wizard["dtpFromTime"].Text(), "6:00:00 PM");
    wizard["dtpToDate"].SetText("3/3/2024\t");
    wizard["dtpToTime"].ClickAt(InTheHour(wizard["dtpToTime"]), {.twice = true});
    wizard.Type("05:59:59\t");
    EXPECT_EQ(wizard["dtpToTime"].Text(), "5:59:59 AM");
    wizard["btnRun"].Click();
    // From 6 PM to 6 AM, four readings an hour.
    program["FrmDatalog"]["lblResults"].WaitForText("48");
}

TEST(AcceptanceJournview, ATimeTypedAfterAClickIsTheTimeItNames)
{
    AddEvents(AddUnit(1, "North"), {1}, 200);
    TGuiProgram program("Journview");
    const TControl main = program["frmMain"];
    main["lbUnits"].ClickItem("North", {.twice = true});
    main["btnQuery"].WaitUntilShown();
    main["dtpFromTime"].SetText("12:00:00 AM\t");
    main["dtpToTime"].SetText("1:00:00 PM\t");
    main["dtpToDate"].SetText("3/1/2024\t");
    main["dtpToTime"].ClickAt(InTheHour(main["dtpToTime"]));
    main.Type("01:09:59\t");
    EXPECT_EQ(main["dtpToTime"].Text(), "1:09:59 AM");
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("70");
}

TEST(AcceptanceJournview, ATimeFrameTypedOverTheWholeBoxesTakes)
{
    // An event a minute from midnight to 3:19 AM.
    AddEvents(AddUnit(1, "North"), {1}, 200);
    TGuiProgram program("Journview");
    const TControl main = program["frmMain"];
    main["lbUnits"].ClickItem("North", {.twice = true});
    main["btnQuery"].WaitUntilShown();
    main["dtpFromTime"].SetText("2:00:00 AM\t");
    main["dtpToDate"].SetText("3/1/2024\t");
    main["dtpToTime"].SetText("2:29:59 A\t");
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("30");
}

TEST(AcceptanceJournview, ATimeFrameTypedInTwentyFourHourFormIsTheTimeItNames)
{
    AddEvents(AddUnit(1, "North"), {1}, 200);
    TGuiProgram program("Journview");
    const TControl main = program["frmMain"];
    main["lbUnits"].ClickItem("North", {.twice = true});
    main["btnQuery"].WaitUntilShown();
    main["dtpToTime"].SetText("1:00:00 PM\t");
    main["dtpFromTime"].SetText("00:30:00\t");
    main["dtpToDate"].SetText("3/1/2024\t");
    main["dtpToTime"].SetText("01:09:59\t");
    EXPECT_EQ(main["dtpFromTime"].Text(), "12:30:00 AM");
    EXPECT_EQ(main["dtpToTime"].Text(), "1:09:59 AM");
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("40");
}

} // namespace
} // namespace telvo::test
