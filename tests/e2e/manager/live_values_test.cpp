#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;
using manager::PortType;
using testing::ElementsAre;

constexpr int FirstOutput = 16;

bool Carried(const rig::TSimulatedUnit& line, const char* request)
{
    return WaitFor(
        [&] { return std::ranges::count(line.Frames(), QByteArray::fromHex(request), &rig::Frame::request) > 0; });
}

/// `seeds` for a unit that was not open before, whose whole map is read.
void SubscribeForceAndLeave(TClientProgram& client, rig::TSimulatedUnit& unit, bool seeds)
{
    unit.ClearFrames();
    client.Subscribe("O,0,0");
    EXPECT_TRUE(Carried(unit, "01 11 C0 2C"));
    unit.WaitForFrames(1, {.function = rig::ReadRegisters, .address = rig::at::PasswordsEnabled});
    client.WaitForReading("O,0,0", "0 0");
    // Far more than the point's poll and the alarm watch.
    constexpr int SeedingReads = 1000;
    if (seeds)
        unit.WaitForFrames(SeedingReads, {.function = rig::ReadRegisters});

    client.Do("force", "O,0,0 1");
    EXPECT_TRUE(Carried(unit, "01 06 91 C6 01 00 44 9B"));
    client.WaitForReading("O,0,0", "1 1");
    EXPECT_TRUE(WaitFor([&] { return unit.Float(rig::at::Point(FirstOutput).value) == 1; }));
    client.Do("unforce", "O,0,0");
    unit.Measure(FirstOutput, 0);
    client.WaitForReading("O,0,0", "0 0");

    client.Do("remove", "O,0,0");
    EXPECT_TRUE(Carried(unit, "01 06 08 3A AA 00 D5 07"));
}

TEST(ManagerServes, AClientSubscribesForcesAndLeavesThreeTimes)
{
    TSite site;
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    for (int round = 0; round < 3; ++round) {
        SubscribeForceAndLeave(client, site.unit, round == 0);
        manager.Main()["lblState"].WaitForText("Offline");
    }
    client.Do("close");
    manager.WaitForOpenUnits({});
    EXPECT_THAT(manager.Messages(), ElementsAre());
    EXPECT_EQ(manager.Exit(), 0);
    EXPECT_EQ(client.Ask("next close"), "close");
}

TEST(ManagerServes, AClientThatDiesIsForgottenAndItsUnitReleased)
{
    TSite site;
    TManagerProgram manager;
    {
        TClientProgram client(site.row.number);
        client.Subscribe("C,0,0 C,1,0");
        client.Kill();
    }
    // The next value cannot reach it, and so the manager learns that it has gone, and ends the online session that
    // nobody else wanted. The unit stays open offline, as the client left it.
    site.unit.SetFloat(rig::at::CVariable(0), 7);
    manager.Main()["lblState"].WaitForText("Offline");
    site.unit.ClearFrames();
    PumpFor(2s);
    EXPECT_EQ(site.unit.CountFrames(), 0);

    TClientProgram next(site.row.number);
    next.Subscribe("C,0,0");
    next.WaitForReading("C,0,0", "7 0");
    EXPECT_EQ(manager.Exit(), 0);
}

/// A client that joins another's point of the unit, is shown its value, and is killed.
void JoinAndDie(int unit)
{
    TClientProgram client(unit);
    client.Do("add", "C,0,0");
    client.WaitForReading("C,0,0", "0 0");
    client.Kill();
}

TEST(ManagerServes, AClientThatDiesIsForgottenWhenAnotherLeavesTheUnit)
{
    TSite site;
    TManagerProgram manager;
    TClientProgram stays(site.row.number);
    stays.Subscribe("C,0,0");
    JoinAndDie(site.row.number);
    // No value changes, so none fails to reach the client that has gone.
    stays.Do("remove", "C,0,0");
    manager.Main()["lblState"].WaitForText("Offline");
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(ManagerServes, OnlyTheClientThatDiedIsForgotten)
{
    TSite site;
    TManagerProgram manager;
    TClientProgram stays(site.row.number);
    stays.Subscribe("C,0,0 C,1,0");
    JoinAndDie(site.row.number);
    site.unit.SetFloat(rig::at::CVariable(0), 7);
    stays.WaitForReading("C,0,0", "7 0");
    EXPECT_TRUE(WaitFor([&] { return manager.Log().count("has ended.") == 1; }));

    // The one that lives still has both its points, and keeps the unit online.
    site.unit.SetFloat(rig::at::CVariable(0), 8);
    site.unit.SetFloat(rig::at::CVariable(1), 9);
    stays.WaitForReading("C,0,0", "8 0");
    stays.WaitForReading("C,1,0", "9 0");
    EXPECT_EQ(manager.Main()["lblState"].Text(), "Online");
    EXPECT_EQ(manager.Log().count("has ended."), 1);
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(ManagerServes, ThroughAModemThatIsBusyAtFirst)
{
    rig::TSimulatedUnit unit({.com = 0});
    rig::TSimulatedModem modem(1);
    modem.AddNumber("5551234", unit.Path());
    modem.ScriptDials({"BUSY"});
    EnablePort({.type = PortType::PhoneModem, .burstRate = 250, .dialRetryWait = 1s});
    const UnitRow row = EnterUnit({"Unit 1", "555-1234", AnyModemPort, 1});
    TManagerProgram manager;
    TClientProgram client(row.number);

    SubscribeForceAndLeave(client, unit, true);
    EXPECT_EQ(modem.Dialled().size(), 2);
    EXPECT_TRUE(WaitFor([&] { return !modem.IsOffHook(); }));
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(ManagerServes, AgainAfterTheCarrierDrops)
{
    rig::TSimulatedUnit unit({.com = 0});
    rig::TSimulatedModem modem(1);
    modem.AddNumber("5551234", unit.Path());
    EnablePort({.type = PortType::PhoneModem, .burstRate = 250, .dialRetryWait = 1s});
    const UnitRow row = EnterUnit({"Unit 1", "555-1234", AnyModemPort, 1});
    TManagerProgram manager;
    TClientProgram client(row.number);
    client.Subscribe("C,0,0");
    unit.SetFloat(rig::at::CVariable(0), 3);
    client.WaitForReading("C,0,0", "3 0");

    modem.DropCarrier();
    client.Do("remove", "C,0,0");
    manager.Main()["lblState"].WaitForText("Offline");
    client.Subscribe("C,0,0");
    unit.SetFloat(rig::at::CVariable(0), 4);
    client.WaitForReading("C,0,0", "4 0");
    EXPECT_EQ(modem.Dialled().size(), 2);
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(ManagerServes, TwoUnitsOnOneLineWhileOneIsOpenedAndClosedOffline)
{
    TSite site({.multi = true});
    rig::TUnitHandle second = site.unit.AddUnit(2);
    const UnitRow secondRow = EnterUnit({.description = "Unit 2", .slaveId = 2});
    TManagerProgram manager;
    TClientProgram secondClient(secondRow.number);
    secondClient.Subscribe("I,0,0");

    TClientProgram(site.row.number).Do("close");
    manager.WaitForOpenUnits({"Unit 2"});
    second.Measure(0, 1);
    secondClient.WaitForReading("I,0,0", "1 0");

    TClientProgram client(site.row.number);
    SubscribeForceAndLeave(client, site.unit, true);
    second.Measure(0, 0);
    secondClient.WaitForReading("I,0,0", "0 0");

    EXPECT_EQ(manager.Exit(), 0);
    EXPECT_EQ(site.unit.CountFrames({.slave = 2, .function = rig::WriteRegister, .address = rig::at::Command}), 1);
}

TEST(ManagerLogsOn, AfterAWrongPasswordAndAgainWhenTheUnitDropsTheLogon)
{
    TSite site;
    site.unit.AddUser(0, "ann", "secret", 4);
    TManagerProgram manager;
    manager.StartConnecting("Unit 1");
    const TControl logon = manager["Unit Logon"];
    logon["txtUsername"].SetText("ann");
    logon["txtPW"].SetText("guess\n");
    site.unit.WaitForFrames(1, {.address = rig::at::AccessLevel});
    logon["txtPW"].SetText("secret\n");
    manager["frmUnitDB"].WaitUntilGone();
    manager.Main()["lblState"].WaitForText("Online");
    EXPECT_EQ(site.unit.AccessLevel(), 4);

    site.unit.DropLogon();
    EXPECT_TRUE(WaitFor([&] { return site.unit.AccessLevel() == 4; }));
    EXPECT_EQ(manager.Exit(), 0);
    EXPECT_EQ(EnteredUnits().at(0).lastUser, "ann");
}

TEST(ManagerLogsOn, ANewUnitGetsItsAddressNameAndClock)
{
    rig::TSimulatedUnit unit({.slave = rig::NewUnitAddress});
    EnablePort({.packetTimeout = 300ms, .packetRetries = 1, .retryTimeout = 50ms});
    EnterUnit({.description = "North Well", .slaveId = 7});
    TManagerProgram manager;
    manager.Connect("North Well");

    EXPECT_TRUE(WaitFor([&] { return unit.Text(rig::at::UnitName, rig::at::NameSize) == "North Well"; }));
    unit.WaitForFrames(1, {.function = rig::WriteRegisters, .address = rig::at::RealTimeClock});
    unit.WaitForFrames(1, {.slave = 7, .function = rig::ReadRegisters});
    EXPECT_EQ(manager.Exit(), 0);
}

TEST(ManagerAnswers, ACallerIsIdentifiedOrReportedAndTheModemArmedAgain)
{
    rig::TSimulatedUnit known({.com = 0});
    rig::TSimulatedUnit stranger({.com = 0, .slave = 9});
    known.AddUser(0, "ann", "secret", 4);
    rig::TSimulatedModem modem(1);
    EnablePort({.type = PortType::PhoneModem, .burstRate = 250, .autoAnswer = true});
    EnterUnit({"Unit 1", "555-1234", 0, 1});
    TManagerProgram manager;

    const QString armed = "Modem on Comm 1 is in Auto Answer mode.";
    modem.RingIn(known.Path());
    manager.WaitForLog(armed, 2);
    EXPECT_TRUE(known.WaitForFrames(1, {.address = rig::at::UserName}).front().Data().startsWith("@Report"));
    EXPECT_FALSE(manager.Log().contains("Aborting Incoming call!"));
    EXPECT_FALSE(manager.Log().contains("not in the database"));

    modem.RingIn(stranger.Path());
    manager.WaitForLog("Call received from 'Unit 9', but unit is not in the database!");
    manager.WaitForLog(armed, 3);
    EXPECT_TRUE(
        WaitFor([&] { return manager.Main()["lightComm1"].Property("toolTip") == "Comm 1 is in Auto Answer mode."; }));
    EXPECT_EQ(manager.Exit(), 0);
}

/// These are meant for the sanitizers too.
class ManagerSurvives : public testing::Test {
protected:
    void StallInConnect()
    {
        site.unit.SetSilent();
        client.Do("add", "I,0,0");
        site.unit.WaitForFrames(1, {.function = rig::ReportSlaveId});
    }

    void GoDeadWhileSeeding()
    {
        site.unit.SetBaudRate(9600);
        client.Subscribe("I,0,0");
        site.unit.Kill();
    }

    TSite site{{.retryTimeout = 50ms}};
    TManagerProgram manager;
    TClientProgram client{site.row.number};
};

TEST_F(ManagerSurvives, AClientThatDiesInMidConnect)
{
    StallInConnect();
    client.Kill();
    site.unit.SetSilent(false);
    manager.Main()["lblState"].WaitForText("Online");
    manager.Disconnect("Unit 1");
    EXPECT_EQ(manager.Exit(), 0);
}

TEST_F(ManagerSurvives, BeingEndedInMidConnect)
{
    StallInConnect();
    client.Kill();
    EXPECT_EQ(manager.Process().Terminate(), 0);
    EXPECT_TRUE(manager.Log().contains("Shutdown Complete."));
}

TEST_F(ManagerSurvives, ALineThatGoesDeadWhileSeeding)
{
    GoDeadWhileSeeding();
    manager.Disconnect("Unit 1");
    EXPECT_EQ(manager.Exit(), 0);
}

TEST_F(ManagerSurvives, BeingClosedOnADeadLine)
{
    GoDeadWhileSeeding();
    EXPECT_EQ(manager.Exit(), 0);
    EXPECT_TRUE(manager.Log().contains("Shutdown Complete."));
}

} // namespace
} // namespace telvo::test
