#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

class AnAlarm : public testing::Test {
protected:
    AnAlarm()
    {
        for (const char* key : {"Log", "AutoEvents", "Audible", "Beep"})
            SetSetting("RecAlarms", key, "1");
    }
};

TEST_F(AnAlarm, OfACallingUnitIsListedAndLoggedOnce)
{
    rig::TSimulatedUnit unit({.com = 0});
    unit.AppendEvent(800'000'000, 35, 2);
    rig::TSimulatedModem modem(1);
    EnablePort({.type = manager::PortType::PhoneModem, .burstRate = 250, .autoAnswer = true});
    EnterUnit({"Unit 1", "555-1234", 0, 1});
    TManagerProgram manager;

    for (const int call : {1, 2}) {
        modem.RingIn(unit.Path());
        manager.WaitForLog(call == 1 ? "Unit 1: Added 1 new events." : "Unit 1: Added 0 new events.");
        manager.WaitForLog("Modem on Comm 1 is in Auto Answer mode.", call + 1);
        const auto rows = manager["frmAlarms"].WaitUntilShown()["grdHistory"].Rows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0][2].startsWith("Alarm High Detected: A,2"));
        EXPECT_EQ(ReadLines("incoming.log").size(), 1);
    }
    manager["frmAlarms"].Screenshot("alarms_history");
    EXPECT_EQ(manager.Exit(), 0);
}

TEST_F(AnAlarm, OfAConnectedUnitShowsSoundsAndIsAcknowledged)
{
    TSite site;
    const rig::at::Alarm alarm(3);
    site.unit.SetText(alarm.name, rig::at::NameSize, "High Level");
    site.unit.SetLong(alarm.source, rig::PointCode("V,3,0"));
    site.unit.SetFloat(alarm.highLimit, 9);
    site.unit.SetFloat(rig::at::LadderVariable(3), 9.5);
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    client.Subscribe("I,0,0");
    site.unit.WaitForFrames(1, {.address = rig::at::Alarm(4).name});

    site.unit.RaiseAlarm(3, rig::AlarmStatus::High);
    manager.Main()["lightAlarm"].WaitUntilShown().DoubleClick();
    const TControl panel = manager["frmAlarms"]["pnlAlarm0"];
    panel["lblState"].WaitForText("Alarm High");
    EXPECT_EQ(panel["lblAlarm"].Text(), "A,3: High Level");
    manager["frmAlarms"].Screenshot("alarms_current");
    ASSERT_TRUE(WaitFor([&] { return manager.Beeps() == 1; }));
    EXPECT_THAT(ReadLines("incoming.log").at(0).toStdString(), testing::EndsWith("\t9.50\t9.00"));

    panel["btnAck"].Click();
    panel["lblState"].WaitForText("Cleared");
    EXPECT_EQ(site.unit.StateOfAlarm(3), rig::AlarmState::Cleared);
    site.unit.EndAlarm(3);
    panel.WaitUntilGone();
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
