// What holds for every screen. A new one joins by a row of `Screens`.

#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QTabBar>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;

struct ScreenCase {
    ScreenKind kind;
    /// Stores valid values that are not the default, those of the first two records among them. Give numbers that
    /// the screen shows rounded.
    std::function<void(TScreenFixture&)> prepare;
    /// Below this level the unit window does not offer the screen.
    Access level = Access::StatusOnly;
    /// Opens a screen that this one owns, where the level allows it.
    const char* childButton = nullptr;
};

const ScreenCase Screens[] = {
    {.kind = ScreenKind::System,
     .prepare =
         [](TScreenFixture& site) {
             for (const int index :
                  {reg::DialMethod, reg::AlphanumericPageSpeed, reg::AutoDaylightSavings, reg::AlarmDialingPriority})
                 site.Set(index, 1);
             for (const int index : {reg::VoiceReps, reg::MaximumCallingRounds, reg::RingsTillAnswer,
                                     reg::CarrierWaitTime, reg::OnlineTimeout})
                 site.Set(index, 7);
             for (const int index : {reg::DialingPrefix, reg::VoicePassword, reg::EmailPhoneNumber})
                 site.SetText(index, "9123");
         },
     .childButton = "btnAdvanced"},

    {.kind = ScreenKind::Destinations,
     .prepare =
         [](TScreenFixture& site) {
             // A report for a voice destination, which the screen shows as off.
             for (const int destination : {1, 4}) {
                 site.SetText(reg::DestinationName(destination), "A name of twenty-four...");
                 site.Set(reg::DestinationType(destination), destination == 1 ? 1 : 2);
                 site.Set(reg::DestinationSendReport(destination), 1);
                 site.Set(reg::DestinationMode(destination), 1);
                 site.Set(reg::DestinationCallPeriod2(destination), 1);
                 site.Set(reg::DestinationInterCallDelay(destination), 300);
             }
             site.Set(reg::DayStart, 6);
             site.Set(reg::DayEnd, 18);
             site.Set(reg::AfternoonPeriods, 0x6C1B);
         },
     .childButton = "btnZoneEdit"},

    {ScreenKind::IO,
     [](TScreenFixture& site) {
         for (const int point : {0, 1, 8}) {
             site.SetText(reg::PointName(point), QString("Wet Well %1").arg(point));
             site.Set(reg::PointType(point), point == 1 ? 7 : 6);
             site.Set(reg::PointLabel(point), point == 1 ? 7 : 10);
             site.SetFloat(reg::PointTableLow(point), 0.004F);
             site.SetFloat(reg::PointTableHigh(point), 12.345F);
             site.SetFloat(reg::PointCalibration(point), 0.123456F);
         }
     }},

    {ScreenKind::Datalog,
     [](TScreenFixture& site) {
         site.SetPoint(reg::DataLogUaf(0), "I,0,1");
         site.Set(reg::DataLogInterval, 90061);
         site.Set(reg::DataLogEnable, 1);
         site.Set(reg::NextDataLogTime, 900'000'000);
     }},

    {ScreenKind::Display, [](TScreenFixture& site) { site.SetPoint(reg::LcdUaf(0), "I,0,1"); }},
    {ScreenKind::Processors, [](TScreenFixture& site) { site.Set(reg::CommProcessorStatus, 0x0304); }},
    {ScreenKind::Motherboard, [](TScreenFixture& site) { site.SetFloat(reg::MainBatteryVoltage, 12.345F); }},
    {ScreenKind::ModuleInfo, [](TScreenFixture& site) { site.Set(reg::ModuleType(2), 17); }},
    {ScreenKind::RegisterMap, [](TScreenFixture&) {}, Access::Administrator},
    {ScreenKind::Variables, [](TScreenFixture& site) { site.SetFloat(reg::CVariable(1), 0.123456F); }},

    {ScreenKind::Pid,
     [](TScreenFixture& site) {
         for (const int loop : {0, 1}) {
             site.SetText(reg::PidDescription(loop), QString("Level %1").arg(loop));
             site.SetPoint(reg::PidInputUaf(loop), QString("I,0,%1").arg(loop));
             site.SetPoint(reg::PidOutputUaf(loop), "V,3,0");
             site.Set(reg::PidReloadTime(loop), 25);
             site.Set(reg::PidEnable(loop), 1);
             site.Set(reg::PidMaxMinEnable(loop), 1);
             site.SetFloat(reg::PidMaxOutput(loop), 12.345F);
         }
         site.SetFloat(reg::PidKpFactor(0), 0.004F);
         site.Set(reg::PidDataType(1), 1);
         site.SetPoint(reg::PidKpFactor(1), "V,7,0");
     }},

    {ScreenKind::Reporting,
     [](TScreenFixture& site) {
         site.Set(reg::ReportingInterval, 7300);
         site.Set(reg::ReportingSendReportLog, 3);
         site.Set(reg::ReportingEventsToSend, 50);
         site.Set(reg::ReportingDataLogRecordsToSend, 100);
         site.Set(reg::NextReportTime, 900'000'000);
     }},
    {ScreenKind::Control, [](TScreenFixture& site) { site.Set(reg::ControlSwitchFunction, 1); }},

    {ScreenKind::Voice,
     [](TScreenFixture& site) {
         site.Set(reg::NumberOfPhrases, 32);
         site.Set(reg::AlarmStatusType, 2);
         site.Set(reg::VoiceReportBitmap, 0x0421);
         site.SetPoint(reg::VoiceStatusSourceUaf(0), "I,0,0");
         site.Set(reg::VoiceStatusCustomVoiceNumber(0), 3);
         for (const int phrase : {0, 1}) {
             site.SetText(reg::VoiceDescription(phrase), QString("Phrase %1").arg(phrase));
             site.Set(reg::VoiceStatusNumber(phrase), 0);
             site.Set(reg::VoiceAlarmNumber(phrase), phrase);
         }
     }},

    {ScreenKind::GasFlow,
     [](TScreenFixture& site) {
         for (const int run : {0, 1}) {
             site.SetText(reg::GasFlowDescription(run), QString("Meter %1").arg(run));
             site.SetPoint(reg::RunStaticPressureUaf(run), "I,0,0");
             site.SetPoint(reg::RunDiffPressureUaf(run), "I,0,1");
             site.SetPoint(reg::RunTemperatureUaf(run), "I,0,2");
             site.Set(reg::RunType(run), run);
             site.SetFloat(reg::RunViscosity(run), 0.0000069F);
             site.SetFloat(reg::RunBtu(run), 1021.5F);
             site.Set(reg::RunMiscBits(run), 3);
             site.Set(reg::RunBtuConditionReference(run), 2);
             site.SetFloat(reg::RunFailsafeStaticPressure(run), 12.345F);
         }
         site.Set(reg::FlowStartHour, 9);
         site.SetFloat(reg::GasFlowKFactor, 1.3F);
     }},
    {ScreenKind::Flash, [](TScreenFixture&) {}, Access::Administrator},

    {ScreenKind::Alarms,
     [](TScreenFixture& site) {
         site.Set(reg::NumberOfPhrases, 8);
         for (const int alarm : {0, 1}) {
             site.SetText(reg::AlarmName(alarm), QString("High Level %1").arg(alarm));
             site.Set(reg::AlarmType(alarm), 2);
             site.SetPoint(reg::AlarmSourceUaf(alarm), QString("I,0,%1").arg(alarm + 3));
             site.SetFloat(reg::AlarmLowLimit(alarm), 0.004F);
             site.SetFloat(reg::AlarmHighLimit(alarm), 12.345F + alarm);
             site.Set(reg::AlarmRecogTime(alarm), 3725 + alarm);
             site.Set(reg::AlarmEnable(alarm), 1);
             site.Set(reg::AlarmVoiceYesNo(alarm), 1);
             site.Set(reg::AlarmVoiceTypeNum(alarm), 7 - alarm);
             site.SetText(reg::AlarmCallList(alarm), QString(alarm + 1, 'A'));
         }
     }},
};

void TabThrough(const TControl& screen, const QWidget& widget)
{
    const auto stops = std::ranges::count_if(widget.findChildren<QWidget*>(), [](const QWidget* control) {
        return control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
    });
    screen.Type(QString(stops + 1, '\t'));
}

/// Goes through every control of every tab, and a page forward and back.
void Browse(TScreenFixture& site, TUnitScreen& widget)
{
    const TControl screen = site.gui[widget.objectName()];
    const QString shot = widget.objectName() + QString::number(static_cast<int>(site.unit->AccessCode()));
    screen.Screenshot(shot);
    TabThrough(screen, widget);
    for (QTabBar* tabs : widget.findChildren<QTabBar*>()) {
        for (int tab = 1; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            screen.Screenshot(shot + QString("-%1").arg(tab));
            TabThrough(screen, widget);
        }
    }
    if (screen["btnNext"].IsShown()) {
        screen["btnNext"].Click();
        TabThrough(screen, widget);
        screen["btnPrevious"].Click();
    }
}

class EveryScreen : public testing::TestWithParam<Access> {
protected:
    void SetUp() override
    {
        for (const ScreenCase& row : Screens)
            row.prepare(site);
        site.OpenWindow(GetParam());
        ASSERT_EQ(site.unit->AccessCode(), GetParam());
        // The window's own poll of this ends with the first answer.
        ASSERT_TRUE(WaitFor([&] { return !site.Polls().contains(reg::FaultBitmap); }));
    }

    TScreenFixture site;
};

TEST_P(EveryScreen, LookingWritesNothingAndLeavesNoPoll)
{
    const std::set<int> polls = site.Polls();
    for (const ScreenCase& row : Screens) {
        if (GetParam() < row.level)
            continue;
        SCOPED_TRACE(RowOf(row.kind).title.toStdString());
        const QPointer<TUnitScreen> screen = site.window->OpenScreen(row.kind);
        ASSERT_TRUE(screen);
        EXPECT_EQ(site.window->OpenScreen(row.kind), screen);
        const TControl control = site.gui[screen->objectName()];
        EXPECT_EQ(control.Text(), "Telvo 7000: 'Pump 1', " + RowOf(row.kind).title);
        Browse(site, *screen);
        if (row.childButton && control[row.childButton].IsEnabled()) {
            control[row.childButton].Click();
            Browse(site, *screen->findChild<TUnitScreen*>());
        }
        screen->close();

        ASSERT_TRUE(WaitFor([&] { return !screen; }));
        EXPECT_EQ(site.TakeWrites(), std::vector<int>());
        EXPECT_EQ(site.Polls(), polls);
    }
    EXPECT_EQ(site.BoxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Level, EveryScreen,
                         testing::Values(Access::StatusOnly, Access::Operator, Access::Programming,
                                         Access::Administrator),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

TEST(EveryOpenScreen, ClosesWhenTheSessionDropsInsideAWait)
{
    TScreenFixture site;
    for (const ScreenCase& row : Screens)
        row.prepare(site);
    site.remote.RaiseAlarm(0);
    site.OpenWindow();
    for (const ScreenCase& row : Screens) {
        if (row.kind != ScreenKind::Flash)
            site.Open(row.kind);
    }

    // The acknowledgement is never answered, so its button waits until the unit is gone.
    site.SetUpPort(0, [](TPortSettings& port) { port.packetTimeout = std::chrono::seconds(2); });
    site.remote.Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .address = rig::at::Command});
    Timer drop(std::chrono::milliseconds(5), [&] {
        if (site.unit->State() == UnitState::Online && site.unit->Map()[reg::RunDiagnostic].WritePending())
            site.units.DisconnectUnit(site.unit->Entry());
    });
    drop.Start();
    site.Open(ScreenKind::Alarms)["btnAck"].Click();

    EXPECT_TRUE(WaitFor([&] { return !site.window; }));
    EXPECT_EQ(site.gui.WindowTitles(), QStringList());
    EXPECT_TRUE(site.units.Units().empty());
}

} // namespace
} // namespace telvo::test
