// Alarms, whom they call and when, and the periodic report.

#include "common/uaf/uaf_code.h"
#include "manager/screens/points/list_picker.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;

TEST(AlarmScreen, TheLastAlarmCallsTheLastDestination)
{
    TScreenFixture site;
    site.OpenWindow();
    const TControl destinations = site.Open(ScreenKind::Destinations);
    destinations["txtName1"].Press(QString("PgDown ").repeated(17).trimmed());
    EXPECT_EQ(destinations["lblDestNum4"].Text(), "63");
    destinations["txtName4"].SetText("Ann");
    destinations["cboDialout4"].Pick("Voice");
    destinations["cboPriority4"].Pick("Until Ack.");
    EXPECT_EQ(site.Text(reg::DestinationName(63)), "Ann");

    const TControl alarm = site.Open(ScreenKind::Alarms);
    alarm["txtName"].Press(QString("PgDown ").repeated(65).trimmed());
    EXPECT_FALSE(alarm["btnNext"].IsShown());
    alarm["lstDestinations"].Pick("63 Voice: 'Ann' at (undefined)");
    alarm["lstDestinations"].Press("Space");
    EXPECT_EQ(site.Memory(reg::AlarmCallList(63)).toHex(), "0000000000000001");
}

TEST(AlarmScreen, ALimitTakesItsPartnerAlongAndStaysWithItsAlarm)
{
    TScreenFixture site;
    site.Set(reg::AlarmType(0), 2);
    site.Set(reg::AlarmType(1), 2);
    site.SetFloat(reg::AlarmLowLimit(0), 10);
    site.OpenWindow();
    const TControl screen = site.Open(ScreenKind::Alarms);
    screen["txtHigh"].SetText("high\t");
    EXPECT_TRUE(screen["lblInvalidLimit"].IsShown());
    screen["txtHigh"].SetText("5");
    screen["txtHigh"].Press("PgDown");
    screen["txtHigh"].SetText("7.5");
    screen.Close();

    EXPECT_EQ(site.TakeWrites(), (std::vector{reg::AlarmLowLimit(0), reg::AlarmHighLimit(0), reg::AlarmHighLimit(1)}));
    EXPECT_EQ(site.Float(reg::AlarmLowLimit(0)), 5);
    EXPECT_EQ(site.Float(reg::AlarmHighLimit(0)), 5);
    EXPECT_EQ(site.Float(reg::AlarmHighLimit(1)), 7.5);
}

TEST(AlarmScreen, APickedSourceIsWrittenAndWatched)
{
    TScreenFixture site;
    site.SetFloat(reg::LadderVariable(2), 4.5F);
    site.OpenWindow();
    const TControl screen = site.Open(ScreenKind::Alarms);
    EXPECT_EQ(screen["lblDescription"].Text(), "Not Defined");
    site.gui.When("Select a Data Point", [](const TControl& picker) {
        picker["cboSource"].Pick("Timers");
        EXPECT_TRUE(picker["lstPoints"].Items().first().startsWith("T,0,0: "));
        picker["cboSource"].Pick("Ladder Variables");
        picker.Screenshot("single-picker");
        picker["lstPoints"].Pick(picker["lstPoints"].Items()[2]);
        picker["btnOK"].Click();
    });
    screen["btnUAF"].Click();
    EXPECT_EQ(site.Integer(reg::AlarmSourceUaf(0)), StrToUafCode(u"V,2,0"));
    screen["lblValue"].WaitForText("4.50");

    screen["txtUAF"].SetText("?");
    EXPECT_TRUE(screen["lblInvalidUAF"].IsShown());
    EXPECT_FALSE(site.Polls().contains(reg::LadderVariable(2)));
}

TEST(AlarmScreen, OnlyAProgrammerCorrectsAMissingPhraseOrChangesTheCallList)
{
    for (const Access level : {Access::Operator, Access::Programming}) {
        TScreenFixture site;
        site.Set(reg::NumberOfPhrases, 8);
        site.Set(reg::AlarmVoiceYesNo(0), 1);
        site.Set(reg::AlarmVoiceTypeNum(0), 8);
        site.OpenWindow(level);
        const TControl screen = site.Open(ScreenKind::Alarms);
        screen["lstDestinations"].Pick(screen["lstDestinations"].Items().first());
        screen["lstDestinations"].Press("Space");

        const bool programmer = level == Access::Programming;
        EXPECT_FALSE(screen["chkVoice"].IsChecked());
        EXPECT_EQ(site.Integer(reg::AlarmVoiceTypeNum(0)), programmer ? 255 : 8);
        EXPECT_EQ(site.Memory(reg::AlarmCallList(0)).left(1).toHex(), programmer ? "80" : "00");
    }
}

TEST(DestinationsScreen, TheDialTypeDecidesOnReportsAndAcknowledgement)
{
    TScreenFixture site;
    site.Set(reg::DestinationSendReport(1), 1);
    site.OpenWindow();
    const TControl screen = site.Open(ScreenKind::Destinations);
    screen["cboPriority2"].Pick("Until Ack.");
    EXPECT_EQ(screen["cboPriority2"].Text(), "Inform");
    EXPECT_EQ(site.Integer(reg::DestinationMode(1)), 2);

    screen["cboDialout2"].Pick("Voice");
    screen["cboPriority2"].Pick("Until Ack.");
    EXPECT_EQ(site.Integer(reg::DestinationSendReport(1)), 0);
    EXPECT_EQ(site.Integer(reg::DestinationMode(1)), 1);
    site.TakeWrites();
    screen["cboDialout2"].Pick("Fax");
    EXPECT_EQ(site.TakeWrites(), (std::vector{reg::DestinationType(1), reg::DestinationMode(1)}));
    EXPECT_EQ(site.Integer(reg::DestinationMode(1)), 2);
}

TEST(ZonesScreen, DragsAndClicksAreWrittenAndUndoneWithTheDestinationsScreen)
{
    TScreenFixture site;
    site.Set(reg::DayStart, 0);
    site.Set(reg::DayEnd, 24);
    site.Set(reg::MorningPeriods, 0xFC00);
    site.OpenWindow();
    const TControl destinations = site.Open(ScreenKind::Destinations);
    destinations["btnZoneEdit"].Click();
    const TControl zones = site.gui["Edit Calling Zones for 'Pump 1'"];
    EXPECT_EQ(zones["lblDayTime"].Text(), "12 AM");
    EXPECT_EQ(site.Integer(reg::DayEnd), 17);
    EXPECT_EQ(zones["pnlWednesdayMorning"].Text(), "Zone 4");

    zones["DayTerminator"].Drag({50, 1}, {50, 1 + 6 * 12});
    zones["NightTerminator"].Drag({50, 1}, {50, 110});
    zones["pnlSaturdayMorning"].Click({.button = Qt::RightButton});
    zones["pnlFridayMorning"].Click();
    EXPECT_EQ(site.Integer(reg::DayStart), 6);
    EXPECT_EQ(site.Integer(reg::DayEnd), 23);
    EXPECT_EQ(site.Integer(reg::MorningPeriods), 0xF0C0);

    site.TakeWrites();
    destinations["btnOK"].Click();
    EXPECT_EQ(site.TakeWrites(), (std::vector{reg::DayStart, reg::DayEnd, reg::MorningPeriods}));
    EXPECT_EQ(site.Integer(reg::DayEnd), 17);
    EXPECT_EQ(site.Integer(reg::MorningPeriods), 0xFC00);
}

TEST(ReportingScreen, EstimatesPagesAndSetsTheNextTime)
{
    TScreenFixture site;
    for (int point = 0; point < 12; ++point)
        site.SetPoint(reg::DataLogUaf(point), QString("I,0,%1").arg(point));
    site.Set(reg::ReportingSendReportLog, 5);
    site.Set(reg::ReportingInterval, 7300);
    site.Set(reg::RealTimeClock, 1000);
    site.OpenWindow();
    const TControl screen = site.Open(ScreenKind::Reporting);
    EXPECT_EQ(screen["lblPages"].Text(), "No report will be sent.");
    screen["chkDatalog"].Click();
    screen["spinDatalogs"].SetText("100");
    EXPECT_EQ(screen["lblPages"].Text(), "Report will be an estimated 4 pages.");
    screen["spinMin"].SetText("2");
    EXPECT_EQ(site.Integer(reg::ReportingInterval), 7320);

    screen["mskTime"].SetText("01");
    EXPECT_EQ(site.Integer(reg::NextReportTime), site.unit->Map()[reg::RealTimeClock].AsInteger() + 7320);
    screen["mskTime"].Type("3000pm");
    screen["mskDate"].SetText("03042027");
    EXPECT_EQ(site.Integer(reg::NextReportTime), DateTime(2027, 3, 4, 13, 30).ToUnitTime());
    // Without the half of the day the time is in 24-hour form.
    screen["mskTime"].SetText("180000");
    EXPECT_EQ(site.Integer(reg::NextReportTime), DateTime(2027, 3, 4, 18, 0).ToUnitTime());
}

// Filled in with what is no time or date, a box is refused with a word and shows the next report again, which stays as
// it was rather than one interval from the clock.
TEST(ReportingScreen, RefusesATimeOrDateThatIsNone)
{
    TScreenFixture site;
    site.Set(reg::ReportingInterval, 7300);
    site.Set(reg::RealTimeClock, 1000);
    const std::int32_t next = DateTime(2027, 3, 4, 13, 30).ToUnitTime();
    site.Set(reg::NextReportTime, next);
    site.OpenWindow();
    const TControl screen = site.Open(ScreenKind::Reporting);
    const struct {
        const char* box;
        const char* typed;
        QString message;
        const char* shown;
    } cases[] = {
        {"mskTime", "130000PM\t", R"("13:00:00PM" is not a time.*)", "01:30:00PM"},
        {"mskTime", "060000XY\t", R"("06:00:00XY" is not a time.*)", "01:30:00PM"},
        {"mskTime", "256000\t", R"("25:60:00" is not a time.*)", "01:30:00PM"},
        {"mskDate", "02302027\t", R"("02/30/2027" is not a date.*)", "03/04/2027"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.typed);
        site.gui.When(refused.message, [](const TControl& box) {
            box.Screenshot("next-report-refused");
            box["OK"].Click();
        });
        screen[refused.box].SetText(refused.typed);
        site.gui.WaitForAnswers();
        EXPECT_EQ(site.Integer(reg::NextReportTime), next);
        EXPECT_EQ(screen[refused.box].Text(), refused.shown);
    }
}

TEST(ListPicker, LoadsAddsMovesAndStoresWithinItsCapacity)
{
    TScreenFixture site;
    constexpr reg::Family Block{.first = reg::LcdUaf.first, .count = 4};
    site.SetPoint(Block(0), "I,0,1");
    site.SetPoint(Block(1), "I,99,99");
    site.SetPoint(Block(2), "O,0,2");
    site.OpenWindow();
    WriteFile(site.unit->Directory() + "/cvar.dat", "level\r\n");
    site.window->SetScreenFactory(ScreenKind::Display, [&](const ScreenContext& context) {
        auto* screen = new TUnitScreen(context, "frmList", "List");
        auto* picker = new TfrmUAFSelector(*screen, Block.count, Diagnostics::Omitted, "Send",
                                           [=] { screen->findChild<TfrmUAFSelector*>()->Store(Block); });
        (new QVBoxLayout(screen))->addWidget(picker);
        picker->Load(Block);
        return screen;
    });
    const TControl screen = site.Open(ScreenKind::Display);
    EXPECT_EQ(screen["lblSlots"].Text(), "2 of 4 Slots Available");
    screen["cboSource"].Pick("C Variables");
    const QStringList available = screen["lstAvailable"].Items();
    EXPECT_TRUE(available[0].endsWith(": 'level'"));
    EXPECT_FALSE(available[1].endsWith("'"));

    screen["lstAvailable"].ClickItem(available[0]);
    screen["lstAvailable"].ClickItem(available[4], {.modifiers = Qt::ShiftModifier});
    screen["Add to List"].Click();
    EXPECT_EQ(screen["lblSlots"].Text(), "0 of 4 Slots Available");
    screen["lstSelected"].ClickItem(available[1]);
    screen["Move to Top"].Click();
    screen.Screenshot("list-picker");
    screen["lstSelected"].ClickItem(available[0]);
    screen["Remove from List"].Click();
    screen["Commit"].Click();
    const std::array expected{StrToUafCode(u"C,1,0"), StrToUafCode(u"I,0,1"), StrToUafCode(u"O,0,2"), 0};
    for (const int slot : Block.Elements())
        EXPECT_EQ(site.Integer(Block(slot)), expected[slot]);
}

} // namespace
} // namespace telvo::test
