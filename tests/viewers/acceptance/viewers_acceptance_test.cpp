#include "tests/gui/program.h"
#include "tests/viewers/site/site.h"

#include <gmock/gmock.h>

#include <initializer_list>
#include <optional>
#include <utility>

namespace telvo::test {
namespace {

const QStringList Points{"Level", "Flow", "Amps"};

/// Where a click puts the cursor in the hour of a time box that shows a one-digit hour.
QPoint InTheHour(const TControl& box)
{
    constexpr int FrameAndHalfADigit = 6;
    return {FrameAndHalfADigit, box.Place().height() / 2};
}

/// Sets the text of each box in turn, in the order given, which is the order the test means.
void SetTexts(const TControl& window, std::initializer_list<std::pair<const char*, const char*>> boxes)
{
    for (const auto& [box, text] : boxes)
        window[box].SetText(text);
}

class AcceptanceHistview : public testing::Test {
protected:
    /// Gives unit 1, "North", 40 days of readings, starts Histview and takes its wizard to the unit's first point,
    /// where the time frame is chosen.
    TControl OpenTimeFrame()
    {
        AddDataLog(AddUnit(1, "North").number, Points, 40 * RecordsPerDay);
        program.emplace("Histview");
        const TControl wizard = (*program)["frmSelectUafs"];
        wizard["lbUnits"].ClickItem("North", {.twice = true});
        wizard["lbUafs"].ClickCell(0, 0, {.twice = true});
        wizard["btnRun"].WaitUntilShown();
        return wizard;
    }
    void WaitForResults(const QString& count) { (*program)["FrmDatalog"]["lblResults"].WaitForText(count); }

    std::optional<TGuiProgram> program;
};

class AcceptanceJournview : public testing::Test {
protected:
    /// Gives unit 1, "North", an event a minute from midnight to 3:19 AM, starts Journview and picks the unit, whose
    /// time frame its main window then shows.
    TControl OpenTimeFrame()
    {
        AddEvents(AddUnit(1, "North"), {1}, 200);
        program.emplace("Journview");
        const TControl main = (*program)["frmMain"];
        main["lbUnits"].ClickItem("North", {.twice = true});
        main["btnQuery"].WaitUntilShown();
        return main;
    }

    std::optional<TGuiProgram> program;
};

TEST_F(AcceptanceHistview, TheSqlEditorJoinsTheDataLogsOfTwelveUnits)
{
    QStringList selects;
    for (int unit = 1; unit <= 12; ++unit) {
        AddDataLog(AddUnit(unit, QString("Station %1").arg(unit)).number, Points, unit);
        selects << QString("SELECT DATETIME, READING FROM DataLog_%1 WHERE UAF_ID = 2").arg(unit);
    }
    program.emplace("Histview");
    const TControl main = (*program)["FrmDatalog"];
    main.Menu({"File", "Sql Editor"});
    const TControl editor = (*program)["frmSqlEdit"];
    editor["reSql"].SetText(selects.join("\nUNION ALL "));
    editor["Execute Sql"].Click();
    // 1 + 2 + ... + 12 readings of the point.
    main["lblResults"].WaitForText("78");
    EXPECT_EQ(editor["lblFailure"].Text(), "");
    editor["Close"].Click();
    main["Close"].Click();
    EXPECT_EQ(program->Process().Wait(), 0);
}

// Typed over the whole of a date or time box, each field of the value takes: the month and the hour too, and "P".
TEST_F(AcceptanceHistview, ATimeFrameTypedOverTheWholeBoxesTakes)
{
    const TControl wizard = OpenTimeFrame();
    SetTexts(wizard, {{"dtpFromDate", "3/2/2024\t"},
                      {"dtpFromTime", "6:00:00 P\t"},
                      {"dtpToDate", "3/3/2024\t"},
                      {"dtpToTime", "5:59:59 AM\t"}});
    EXPECT_EQ(wizard["dtpFromTime"].Text(), "6:00:00 PM");
    EXPECT_EQ(wizard["dtpToDate"].Text(), "3/3/2024");
    wizard["btnRun"].Click();
    // From 6 PM to 6 AM, four readings an hour.
    WaitForResults("48");
}

// Without "AM" or "PM" a time is in 24-hour form, whatever half the box showed before.
TEST_F(AcceptanceHistview, ATimeFrameTypedInTwentyFourHourFormIsTheTimeItNames)
{
    const TControl wizard = OpenTimeFrame();
    SetTexts(wizard, {{"dtpFromDate", "3/2/2024\t"},
                      {"dtpToTime", "5:00:00 PM\t"},
                      {"dtpFromTime", "18:00:00\t"},
                      {"dtpToDate", "3/3/2024\t"},
                      {"dtpToTime", "05:59:59\t"}});
    EXPECT_EQ(wizard["dtpFromTime"].Text(), "6:00:00 PM");
    EXPECT_EQ(wizard["dtpToTime"].Text(), "5:59:59 AM");
    wizard["btnRun"].Click();
    WaitForResults("48");
}

// Tabbed into, a time box selects its hour alone; a click or a double-click puts the cursor in the hour. The time
// typed after each is the time it names all the same.
TEST_F(AcceptanceHistview, ATimeTypedAfterTabOrAClickIsTheTimeItNames)
{
    const TControl wizard = OpenTimeFrame();
    SetTexts(wizard, {{"dtpFromTime", "1:00:00 AM\t"}, {"dtpToTime", "5:00:00 PM\t"}});

    wizard["dtpFromDate"].SetText("3/2/2024");
    wizard.Type("\t18:00:00\t");
    EXPECT_EQ(wizard["dtpFromTime"].Text(), "6:00:00 PM");
    wizard["dtpToDate"].SetText("3/3/2024\t");
    wizard["dtpToTime"].ClickAt(InTheHour(wizard["dtpToTime"]), {.twice = true});
    wizard.Type("05:59:59\t");
    EXPECT_EQ(wizard["dtpToTime"].Text(), "5:59:59 AM");
    wizard["btnRun"].Click();
    // From 6 PM to 6 AM, four readings an hour.
    WaitForResults("48");
}

TEST_F(AcceptanceJournview, ATimeTypedAfterAClickIsTheTimeItNames)
{
    const TControl main = OpenTimeFrame();
    SetTexts(main, {{"dtpFromTime", "12:00:00 AM\t"}, {"dtpToTime", "1:00:00 PM\t"}, {"dtpToDate", "3/1/2024\t"}});
    main["dtpToTime"].ClickAt(InTheHour(main["dtpToTime"]));
    main.Type("01:09:59\t");
    EXPECT_EQ(main["dtpToTime"].Text(), "1:09:59 AM");
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("70");
}

TEST_F(AcceptanceJournview, ATimeFrameTypedOverTheWholeBoxesTakes)
{
    const TControl main = OpenTimeFrame();
    SetTexts(main, {{"dtpFromTime", "2:00:00 AM\t"}, {"dtpToDate", "3/1/2024\t"}, {"dtpToTime", "2:29:59 A\t"}});
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("30");
}

TEST_F(AcceptanceJournview, ATimeFrameTypedInTwentyFourHourFormIsTheTimeItNames)
{
    const TControl main = OpenTimeFrame();
    SetTexts(main, {{"dtpToTime", "1:00:00 PM\t"},
                    {"dtpFromTime", "00:30:00\t"},
                    {"dtpToDate", "3/1/2024\t"},
                    {"dtpToTime", "01:09:59\t"}});
    EXPECT_EQ(main["dtpFromTime"].Text(), "12:30:00 AM");
    EXPECT_EQ(main["dtpToTime"].Text(), "1:09:59 AM");
    main["btnQuery"].Click();
    main["lblResults"].WaitForText("40");
}

} // namespace
} // namespace telvo::test
