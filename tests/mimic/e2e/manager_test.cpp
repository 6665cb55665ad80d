#include "mimic/file/filer.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/mimic/fixtures/screen_fixture.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::mimic {
namespace {

using namespace std::chrono_literals;
using manager::PortType;
using test::HomePath;
using test::TControl;
using test::WaitFor;

constexpr test::Mouse RightClick{.button = Qt::RightButton};
constexpr int FirstOutput = 16;
constexpr int StatusColumn = 2;

/// Runs the screen at once, as when the manager starts Mimicrun.
void ShowScreensRunning()
{
    test::SetSetting("Mimicrun", "Designing", "0");
    test::SetSetting("Mimicrun", "LogStatus", "1");
    test::SetSetting("Mimicrun", "TelvoTimeSlice", "100");
}

/// "Plant.7KF": the level V,3,0 and the pump O,0,1 of one unit.
void WritePlant(int unitNumber, const QString& unitName)
{
    const TRecordingHost host;
    TfrmRTForm screen;
    TTelvo& unit = AddUnit(screen, unitName, unitNumber);
    AddPoint(screen, &unit, "V,3,0").SetName("Level");
    AddPoint(screen, &unit, "O,0,1").SetName("Pump");
    WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
}

void Force(test::TGuiProgram& mimic, const TControl& point, const QString& value)
{
    point.Click(RightClick);
    const TControl dialog = mimic["Force Datapoint"];
    dialog["edtValue"].SetText(value);
    dialog["btnForce"].Click();
    dialog.WaitUntilGone();
}

bool ReadsOf(const rig::TSimulatedUnit& unit, int address)
{
    return unit.CountFrames({.function = rig::ReadRegisters, .address = address}) > 0;
}

/// Whether it is read within a few of the manager's polling rounds.
bool IsPolled(rig::TSimulatedUnit& unit, int address)
{
    unit.ClearFrames();
    test::PumpFor(2s);
    return ReadsOf(unit, address);
}

class RealManager : public testing::Test {
protected:
    RealManager() { ShowScreensRunning(); }
};

TEST_F(RealManager, ShowsAValueForcesAnOutputAndStopsPolling)
{
    test::TSite site;
    const rig::at::Point pump(FirstOutput + 1);
    WritePlant(site.row.number, site.row.description);
    test::TManagerProgram manager;
    test::TGuiProgram mimic("Mimicrun", {HomePath("Plant.7KF")});
    const TControl screen = mimic["Plant - (Run) "].WaitUntilShown();
    ASSERT_TRUE(WaitFor([&] { return ReadsOf(site.unit, rig::at::LadderVariable(3)); }));

    site.unit.SetFloat(rig::at::LadderVariable(3), 12.5);
    // The poll and the screen's tick take half a second each, so the value shows within about one second; a loaded
    // machine may take longer, and speed is the benchmarks' business, so the wait has the usual patience.
    EXPECT_TRUE(WaitFor([&] { return screen["Level"].Text() == "12.50"; }));
    screen.Screenshot("mimic-live-screen");

    Force(mimic, screen["Pump"], "1");
    // The status and the value are two writes, and the port may send the status before the value has been queued.
    EXPECT_TRUE(WaitFor([&] { return site.unit.Word(pump.forcedStatus) == 256 && site.unit.Float(pump.value) == 1; }));
    screen["Pump"].WaitForText("1.00");
    screen["Pump"].Click(RightClick);
    const TControl dialog = mimic["Force Datapoint"];
    EXPECT_EQ(dialog["lblValue"].Text(), "1.00*");
    dialog.Screenshot("mimic-live-force");
    dialog["btnUnForce"].Click();
    EXPECT_TRUE(WaitFor([&] { return site.unit.Word(pump.forcedStatus) == 0; }));

    mimic["frmRTEditor"].Close();
    EXPECT_EQ(mimic.Process().Wait(), 0);
    manager.WaitForOpenUnits({});
    EXPECT_FALSE(IsPolled(site.unit, rig::at::LadderVariable(3)));
    EXPECT_EQ(manager.Exit(), 0);
}

TEST_F(RealManager, RunsAgainAfterAFailedConnect)
{
    test::TSite site({.packetTimeout = 300ms, .packetRetries = 1, .retryTimeout = 50ms});
    WritePlant(site.row.number, site.row.description);
    site.unit.SetSilent();
    test::TManagerProgram manager;
    test::TGuiProgram mimic("Mimicrun", {HomePath("Plant.7KF"), "/D"});
    const TControl main = mimic["frmRTEditor"];
    mimic["Plant - (Design) "].WaitUntilShown();
    main.Menu({"File", "TelvoStatus"});
    const TControl units = mimic["Mimicrun Telvo status for Form <Plant>"]["sgTelvos"];

    main.Menu({"File", "Designing"});
    // The start waits for the unit, and the manager gives up on it.
    ASSERT_TRUE(WaitFor([&] { return units.Rows().value(0).value(StatusColumn) == "Abort"; }, 60s));
    mimic["Plant - (Run) "].WaitUntilShown();
    main.Menu({"File", "Running"});
    mimic["Plant - (Design) "].WaitUntilShown();
    manager.WaitForOpenUnits({});

    site.unit.SetSilent(false);
    site.unit.SetFloat(rig::at::LadderVariable(3), 7.25);
    main.Menu({"File", "Designing"});
    const TControl screen = mimic["Plant - (Run) "].WaitUntilShown();
    screen["Level"].WaitForText("7.25");
    EXPECT_TRUE(WaitFor([&] { return units.Rows().value(0).value(StatusColumn) == "Connected"; }));

    // Back in design the table stays open, but nothing is polled any more.
    main.Menu({"File", "Running"});
    mimic["Plant - (Design) "].WaitUntilShown();
    manager.WaitForLog("'Unit 1' disconnected.");
    EXPECT_FALSE(IsPolled(site.unit, rig::at::LadderVariable(3)));
    main.Close();
    EXPECT_EQ(mimic.Process().Wait(), 0);
    EXPECT_EQ(manager.Exit(), 0);
}

TEST_F(RealManager, CallsModemUnitsInTurnAndWritesAQueuedForceOnce)
{
    rig::TSimulatedUnit first({.com = 0});
    rig::TSimulatedUnit second({.com = 0});
    rig::TSimulatedModem modem(1);
    modem.AddNumber("5551111", first.Path());
    modem.AddNumber("5552222", second.Path());
    test::EnablePort({.type = PortType::PhoneModem, .burstRate = 250});
    const UnitRow rowA = test::EnterUnit({"North", "555-1111", AnyModemPort, 1});
    const UnitRow rowB = test::EnterUnit({"South", "555-2222", AnyModemPort, 1});
    {
        const TRecordingHost host;
        TfrmRTForm screen;
        TTelvo& north = AddUnit(screen, "North", rowA.number, TConnectType::ctModem);
        TTelvo& south = AddUnit(screen, "South", rowB.number, TConnectType::ctModem);
        north.Set("ConnectOffTime", 0);
        south.Set("ConnectOffTime", 0);
        AddPoint(screen, &north, "V,1,0").SetName("Level");
        AddPoint(screen, &south, "O,0,2").SetName("Pump");
        WriteScreenFile(HomePath("Plant.7KF"), screen, "Plant").OrThrow();
    }
    const rig::at::Point pump(FirstOutput + 2);
    test::TManagerProgram manager;
    test::TGuiProgram mimic("Mimicrun", {HomePath("Plant.7KF")});
    const TControl screen = mimic["Plant - (Run) "].WaitUntilShown();
    mimic["frmRTEditor"].Menu({"File", "TelvoStatus"});
    const TControl units = mimic["Mimicrun Telvo status for Form <Plant>"]["sgTelvos"];
    bool bothConnected = false;
    const auto status = [&](int row) {
        const QList<QStringList> rows = units.Rows();
        bothConnected = bothConnected || (rows.value(0).value(StatusColumn) == "Connected" &&
                                          rows.value(1).value(StatusColumn) == "Connected");
        return rows.value(row).value(StatusColumn);
    };

    ASSERT_TRUE(WaitFor([&] { return ReadsOf(first, rig::at::LadderVariable(1)); }, 60s));
    EXPECT_TRUE(WaitFor([&] { return status(0) == "Connected"; }));
    Force(mimic, screen["Pump"], "3");
    Force(mimic, screen["Pump"], "1");
    constexpr int QueuedColumn = 9;
    EXPECT_TRUE(WaitFor([&] { return units.Rows().value(1).value(QueuedColumn) == "1"; }));

    // Out of turn: the first is hung up at the next tick, and the second called 10 s later.
    units.ClickCell(1, StatusColumn);
    ASSERT_TRUE(WaitFor([&] { return status(1) == "Connected"; }, 60s));
    EXPECT_TRUE(WaitFor([&] { return second.Word(pump.forcedStatus) == 256 && second.Float(pump.value) == 1; }));
    second.WaitForFrames(3, {.function = rig::ReadRegisters, .address = pump.value});
    EXPECT_EQ(second.CountFrames({.function = rig::WriteRegister, .address = pump.forcedStatus}), 1);
    EXPECT_EQ(status(0), "Disconnected");
    EXPECT_FALSE(bothConnected);
    EXPECT_EQ(modem.Dialled(), QStringList({"555-1111", "555-2222"}));
    const QStringList log = modem.Log();
    EXPECT_LT(log.lastIndexOf("on hook", log.indexOf("dial 555-2222")), log.indexOf("dial 555-2222"));
    EXPECT_GE(log.lastIndexOf("on hook", log.indexOf("dial 555-2222")), log.indexOf("dial 555-1111"));

    mimic["frmRTEditor"].Close();
    EXPECT_EQ(mimic.Process().Wait(), 0);
    EXPECT_EQ(manager.Exit(), 0);
}

TEST_F(RealManager, TheDemoScreenWatchesThePumpStation)
{
    rig::TSimulatedUnit station({.demo = true});
    test::EnablePort();
    const UnitRow row = test::EnterUnit({.description = "Mill Creek Pump Station", .slaveId = 1});
    test::SetSetting("Database", "LastUnit", QString::number(row.number));
    ASSERT_EQ(test::RunProgram("demo_screen").exitCode, 0);
    test::TManagerProgram manager;
    test::TGuiProgram mimic("Mimicrun", {HomePath("Mill Creek.7KF")});
    const TControl screen = mimic["Mill Creek - (Run) "].WaitUntilShown();
    // The wet well fills and empties between 4 and 8 feet or so.
    EXPECT_TRUE(WaitFor([&] { return screen["DataPointValue1"].Text().toDouble() > 1; }));
    screen.Screenshot("mimic-demo");
    mimic["frmRTEditor"].Close();
    EXPECT_EQ(mimic.Process().Wait(), 0);
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::mimic
