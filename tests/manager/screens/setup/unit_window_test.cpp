#include "manager/base/core/application.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/screens/unit_window/wait_dialogs.h"
#include "platform/core/file_names.h"
#include "platform/tables/table.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;

TEST(UnitWindow, ShowsModulesAlarmsAndStatusAndReleasesTheUnit)
{
    TScreenFixture site;
    site.Set(reg::ModuleType(2), 16);
    site.SetFloat(reg::MainBatteryVoltage, 12.5F);
    site.SetText(reg::AlarmName(40), "Overflow");
    const TControl window = site.OpenWindow(Access::Programming);
    EXPECT_EQ(window["btnModule2"].Property("toolTip"), "Module 2: 8 Relay Outputs");
    EXPECT_FALSE(window["btnModule1"].IsEnabled());
    EXPECT_FALSE(site.window->findChild<QAction*>("miLoadProgramming")->isVisible());

    window.Menu({"View", "Unit Status"});
    window.Menu({"View", "Alarm Status"});
    window.Menu({"View", "Updates Pending"});
    window["lblBattery"].WaitForText("12.50 V");
    site.remote.RaiseAlarm(40);
    ASSERT_TRUE(WaitFor([&] { return window["lblAlarm40"].Property("toolTip") == "'Overflow': Alarm"; }));
    window.Screenshot("unit-window");

    window["lblAlarm40"].Click();
    const TControl alarm = site.gui["frmTelvoAlarm"];
    EXPECT_EQ(alarm["lblPage"].Text(), "Page 41 of 64");
    alarm["btnAck"].Click();
    alarm["lblState"].WaitForText("Cleared");

    window["btnDisconnect"].Click();
    EXPECT_TRUE(WaitFor([&] { return !site.window; }));
    EXPECT_TRUE(site.units.Units().empty());
}

TEST(AcceptanceUnitWindow, InvitesToTheFlashUpgradeOnlyWhoMayStartIt)
{
    const struct {
        Access level;
        BoxButtons buttons;
        const char* ending;
    } cases[] = {{Access::Programming, BoxButton::Ok,
                  "Only a user logged on at the Administrator level can start the flash upgrade."},
                 {Access::Administrator, BoxButton::Ok | BoxButton::Ignore | BoxButton::Help,
                  "Click 'OK' to start the flash upgrade process now."}};
    for (const auto& [level, buttons, ending] : cases) {
        TScreenFixture site;
        site.SetFloat(reg::ControlRomVersion, 3.5F);
        site.recorder.answer = BoxResult::Ignore;
        site.OpenWindow(level);
        ASSERT_EQ(site.recorder.boxes.size(), 1U);
        const MessageBoxRequest& box = site.recorder.boxes.front();
        EXPECT_TRUE(box.text.startsWith("This version of Telvo 7000 programming software requires the firmware"));
        EXPECT_TRUE(box.text.endsWith(ending)) << box.text.toStdString();
        EXPECT_EQ(box.buttons, buttons);
    }
}

TEST(AcceptanceVerificationWait, ShowsTheCountOnceItHasPassedAStep)
{
    // Counting down one by one, it shows the fifties, then the tens, then every count below 25.
    QList<int> shown;
    for (int last = 230, count = 229; count > 0; --count) {
        if (IsWorthShowing(last, count))
            shown << (last = count);
    }
    EXPECT_EQ(shown.mid(0, 11), QList<int>({200, 150, 100, 90, 80, 70, 60, 50, 40, 30, 24}));
    EXPECT_EQ(shown.size(), 34);

    // A read completes many registers at once, and the count it lands on need not be a step.
    const struct {
        int shown;
        int count;
        bool shows;
    } cases[] = {{3969, 2901, true}, {2950, 2901, false}, {2901, 2900, true}, {120, 95, true},
                 {95, 91, false},    {95, 89, true},      {30, 26, false},    {26, 24, true}};
    for (const auto& [before, count, shows] : cases)
        EXPECT_EQ(IsWorthShowing(before, count), shows) << before << " then " << count;
}

TEST(UnitWindow, ANameMismatchIsSettledInTheTableTheDirectoryAndTheCaptions)
{
    TScreenFixture site;
    site.SetText(reg::UnitName, "Mill Creek #2");
    site.OpenWindow();
    const QString oldDir = site.unit->Directory();
    const TControl system = site.Open(ScreenKind::System);
    const TControl question = site.gui["Telvo 7000 Unit Name Error"];
    question["Use Name in Unit: Mill Creek #2"].Click();
    question.Screenshot("name-error");
    question["btnOK"].Click();

    system.WaitForText("Telvo 7000: 'Mill Creek #2', System Programming");
    const UnitRow row = site.database.FindUnit(site.unitNumber).value();
    EXPECT_EQ(row.description, "Mill Creek #2");
    EXPECT_TRUE(row.dir.endsWith("_MillCreek2"));
    EXPECT_EQ(site.unit->Directory(), row.dir);
    EXPECT_TRUE(FolderExists(row.dir));
    EXPECT_FALSE(FolderExists(oldDir));

    // A row that cannot be stored takes the directory back to its name.
    const QString table = Settings().database.unitTable;
    TTable::Open(table)
        ->Execute("CREATE TRIGGER Refuse BEFORE UPDATE ON " + QFileInfo(table).completeBaseName() +
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .OrThrow();
    system["txtName"].Press("Ctrl+A Delete");
    system.WaitForText("Telvo 7000: 'Unnamed Telvo 7000', *");
    EXPECT_EQ(site.database.FindUnit(site.unitNumber).value(), row);
    EXPECT_EQ(site.unit->Directory(), row.dir);
    EXPECT_TRUE(FolderExists(row.dir));
    EXPECT_FALSE(FolderExists(WorkingDirectory() + QString::number(site.unitNumber) + "_UnnamedTelvo7000"));
}

TEST(UnitWindow, OldFirmwareIsReportedButOnlyAnAdministratorMayUpgrade)
{
    TScreenFixture site;
    site.remote.SetVersions(4.28F, 4.01F);
    site.OpenWindow(Access::Programming);
    ASSERT_EQ(site.BoxTexts().size(), 1);
    EXPECT_TRUE(site.BoxTexts()[0].contains("has control version 4.01 and communications version 4.28.  Please upgrade "
                                            "to at least control 4.01 and communications version 4.29."));
    EXPECT_EQ(site.gui.WindowTitles(), QStringList{"Telvo 7000: 'Pump 1'"});
}

TEST(UnitWindow, AFirstConnectWaitsForVerificationUntilTheOperatorInsists)
{
    TScreenFixture site;
    site.remote.SetVersions(4.29F, 4.01F);
    site.remote.SetBaudRate(9600);
    SetLogOptions({.debugLevel = 3});
    const auto unit = SessionOf(site.units.OpenUnit(site.unitNumber, OpenReason::Operator));
    site.gui.When("frmTelvoCheckVerification", [&](const TControl& wait) {
        EXPECT_FALSE(wait["btnCancel"].IsEnabled());
        wait.Screenshot("verification");
        wait.Press("Escape");
        for (const char* answer : {"Cancel", "OK"}) {
            site.gui.Answer("Only proceed if you are sure", answer);
            wait["btnIgnore"].Click();
        }
    });
    const TControl window = site.ShowWindow(unit);
    EXPECT_TRUE(window["pnlVerification"].IsShown());
    EXPECT_EQ(site.BoxTexts(), QStringList());

    site.remote.SetBaudRate(0);
    window["pnlVerification"].WaitUntilGone();
    EXPECT_EQ(site.CountLogged("'Pump 1' register verification completed."), 1);
}

class Programming : public testing::Test {
protected:
    /// Presses Abort once `status` shows, which the window must stay open for; without one the upload must end by
    /// itself.
    void Load(const QString& file, const QString& status = {})
    {
        site.gui.AnswerFile(HomePath(file));
        auto aborted = std::make_shared<bool>(false);
        if (!status.isEmpty()) {
            site.gui.When("frmProgrammingUpload", [=](const TControl& upload) {
                // A script runs inside the upload's wait, so it must not itself wait for the upload.
                auto* watch = new Timer(
                    std::chrono::milliseconds(10),
                    [=] {
                        if (!*aborted && upload["lblStatus"].Text().endsWith(status)) {
                            *aborted = true;
                            upload["btnAbort"].Click();
                        }
                    },
                    QApplication::activeModalWidget());
                watch->Start();
            });
        }
        site.gui["frmTelvoMain"].Menu({"File", "Load Programming..."});
        EXPECT_EQ(*aborted, !status.isEmpty()) << status.toStdString();
    }

    /// A failure must show `error`.
    void Save(const QString& file, const QString& error = {})
    {
        site.gui.AnswerFile(HomePath(file));
        if (!error.isEmpty())
            site.gui.Answer(error);
        site.gui["frmTelvoMain"].Menu({"File", "Save Programming..."});
    }

    TScreenFixture site;
};

TEST_F(Programming, TravelsFromOneUnitToABlankOne)
{
    const int unseeded = reg::GasFlowKFactor;
    site.SetFloat(unseeded, 1.25F);
    site.OpenWindow();
    site.Open(ScreenKind::System)["spinRings"].SetText("9");
    site.Open(ScreenKind::Destinations)["txtDest3"].SetText("5551234");
    site.Open(ScreenKind::Alarms)["txtName"].SetText("Wet Well");
    site.Open(ScreenKind::Reporting)["spinHours"].SetText("24");
    ASSERT_EQ(site.Integer(reg::ReportingInterval), 24 * 3600);
    Save("a.t7k");
    site.gui["frmTelvoMain"].Close();

    const rig::TUnitHandle blank = site.remote.AddUnit(2);
    site.ShowWindow(site.Connect(site.AddUnit({.description = "Unit 2", .slaveId = 2})));
    Load("a.t7k");
    for (const RegisterSpec& spec : RegisterLayout()) {
        if (spec.inConfiguration) {
            ASSERT_EQ(blank.Bytes(spec.address, spec.length), site.remote.Bytes(spec.address, spec.length))
                << spec.name.toStdString();
        }
    }
    EXPECT_EQ(blank.Float(RegisterLayout()[unseeded].address), 1.25F);
    EXPECT_EQ(blank.Word(rig::at::ControlResets), site.remote.Word(rig::at::ControlResets) + 1);

    site.TakeWrites();
    Load("a.t7k", "No updates to be sent.");
    EXPECT_EQ(site.TakeWrites(), std::vector<int>());
}

TEST_F(Programming, FailuresAreShownAndLeaveTheUnitWritable)
{
    site.OpenWindow();
    Load("missing.t7k", "There was an error loading the file!");
    WriteFile("blocker", "");
    Save("blocker/a.t7k", "The programming was not saved: ");
    Save("a.t7k");
    site.Open(ScreenKind::System)["spinRings"].SetText("9");
    EXPECT_EQ(site.Integer(reg::RingsTillAnswer), 9);

    site.remote.Inject({.kind = rig::Fault::Exception,
                        .count = rig::Fault::Always,
                        .address = RegisterLayout()[reg::RingsTillAnswer].address});
    Load("a.t7k", "1 updates remaining...");
    EXPECT_EQ(site.Integer(reg::RingsTillAnswer), 9);
    EXPECT_EQ(site.remote.CountFrames({.function = 6, .address = rig::at::Command}), 0);

    // The update arrives, but the reset is never seen to end.
    site.remote.ClearFaults();
    site.remote.Inject({.kind = rig::Fault::WrongByte,
                        .value = 3,
                        .count = rig::Fault::Always,
                        .function = 3,
                        .address = rig::at::Command});
    Load("a.t7k", "Error!");
    EXPECT_NE(site.Integer(reg::RingsTillAnswer), 9);
    EXPECT_EQ(site.remote.CountFrames({.function = 6, .address = rig::at::Command}), 1);
}

} // namespace
} // namespace telvo::test
