#include "manager/services/dialout/hand_off.h"

#include "kits/siren/destinations.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "tests/manager/fixtures/dialout/dialing_unit.h"
#include "tests/manager/fixtures/session/manager_fixture.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using namespace dialer;
using namespace std::chrono_literals;
using test::WaitFor;
using testing::ElementsAre;

/// What one run of the server was told.
struct ServerRun {
    bool crashed = false;
    bool refuses = false;
    QString zones;
    std::vector<std::pair<AlarmDetails, TDestinations>> alarms;
    std::vector<int> acknowledged;
};

class TStandInDialer : public ITelvoDialer {
public:
    explicit TStandInDialer(ServerRun& run) : FRun(run) {}

    int AddAlarm(const AlarmDetails& alarm, const TDestinationsWC& destinations) override
    {
        if (Run().refuses)
            return NoAlarm;
        Run().alarms.emplace_back(alarm, DecodeDestinations(destinations).value());
        return static_cast<int>(Run().alarms.size());
    }
    bool IniUnit(int, const QString& zones, const QString&) override { return Run().zones = zones, true; }
    bool AckAlarm(int id) override { return Run().acknowledged.push_back(id), true; }
    MessageNumber IniClientWinMsg(WindowHandle) override { return RegisteredMessage(AlarmStatusMessageName); }
    bool ReleaseClientWinMsg(WindowHandle) override { return Run(), true; }

    AlarmStatus GetAlarmStatus(int) override { return as_None; }
    int TotalCount() override { return 0; }
    bool DeleteAlarm(int) override { return false; }
    bool Running() override { return true; }
    int AckedCount() override { return 0; }
    int SelfAckedCount() override { return 0; }
    int AddStatus(const StatusReport&) override { return NoAlarm; }
    bool CancelAlarm(int) override { return false; }
    bool IniGlobalWavDir(const QString&) override { return false; }

private:
    ServerRun& Run() { return FRun.crashed ? throw Exception("The server is not available") : FRun; }

    ServerRun& FRun;
};

class HandOff : public testing::Test, public test::TManagerFixture {
protected:
    HandOff()
    {
        Settings().options.useDialoutServer = true;
        test::SetUpForDialout(remote);
        test::EnterDestination(remote, {.number = 0, .name = "Ann", .location = "ann@example.com"});
        for (const int alarm : {5, 6})
            test::EnterAlarm(remote, alarm, "80");
    }

    void Start()
    {
        server.StartDialServer();
        unit = Connect();
        SetLogOptions({.debugLevel = 9});
    }
    /// Has the unit's alarms checked until then, in place of waiting for the next poll.
    bool CheckUntil(const std::function<bool()>& done)
    {
        return WaitFor([&] { return done() || (unit->Map()[reg::AlarmsExist].QueueRead(), false); });
    }
    /// Keeps the unit open off line while `meanwhile` happens at the unit, then connects it again.
    void ConnectAgain(const std::function<void()>& meanwhile)
    {
        ASSERT_EQ(OpenOffline(), unit);
        units.CloseUnit(unit->Entry(), OpenReason::Operator);
        ASSERT_EQ(unit->State(), UnitState::Offline);
        meanwhile();
        ASSERT_EQ(SessionOf(units.OpenUnit(unitNumber, OpenReason::Operator)), unit);
    }
    bool Raise(int alarm, const QString& logged)
    {
        remote.RaiseAlarm(alarm, rig::AlarmStatus::High);
        return CheckUntil([&] { return CountLogged(logged) > 0; });
    }

    std::deque<ServerRun> runs;
    bool installed = true;
    TDialServerLink server{NoWindow, [this]() -> Result<std::unique_ptr<ITelvoDialer>> {
                               if (!installed)
                                   return Error{"No such program"};
                               return std::make_unique<TStandInDialer>(runs.emplace_back());
                           }};
    TCurrentAlarms alarms{units};
    THandOff handOff{alarms, server};
    std::shared_ptr<TOnlineUnit> unit;
};

TEST_F(HandOff, TellsTheAlarmAsItStandsAndWhoCanBeCalled)
{
    const test::UnitDestination destinations[] = {{1, "Unlisted", "111"},
                                                  {2, "Off", "222", 1, 0},
                                                  {3, "Modem", "333", 5},
                                                  {4, "Blank", ""},
                                                  {9, "Bob", "9,555|1", 3, 1, 0b1001, 300},
                                                  {63, "", "555A7", 4}};
    for (const test::UnitDestination& destination : destinations)
        test::EnterDestination(remote, destination);
    test::EnterAlarm(remote, 5, "38 40 00 00 00 00 00 01");
    remote.SetByte(0x010E, 7);    // Page speed.
    remote.SetWord(0x0842, 0x14); // What is recited.
    remote.SetBytes(0x0600, QByteArray::fromHex("0006 0012 0001 0002 0003"));
    Start();
    // As before the seed has come to it: the hand-over reads only the listed destinations, and this one is not.
    remote.SetBytes(rig::at::Destination(7).location, "777");
    unit->Map()[reg::DestinationLocation(7)].ClearValue();
    remote.Measure(0, 9.5);
    ASSERT_TRUE(Raise(5, "Pump 1: Dialout ID=1"));

    EXPECT_EQ(DecodeCallBlocks(runs[0].zones), BuildCallZonesList(6, 18, 1, 2, 3));
    const auto& [told, called] = runs[0].alarms.at(0);
    EXPECT_THAT(called, ElementsAre(Destination{9, "9,555|1", "Bob", ZoneBit(1) | ZoneBit(4), cm_Ack, dt_NumPg, 300},
                                    Destination{63, "555A7", "", AllZones, cm_Inform, dt_AlphaNumPg}));
    EXPECT_EQ(std::tuple(told.alarmUafNum, told.alarmCondition, told.custMsgNum, told.alphaNumPgSp, told.unitId),
              std::tuple(5, ac_TooHigh, NoCustomMessage, 300, unitNumber));
    EXPECT_EQ(std::tuple(told.recitePN, told.reciteCM, told.reciteCC), std::tuple(true, false, true));
    EXPECT_THAT((QStringList{told.alarmName, told.ioValue.left(4), told.unitName, told.unitPN, told.ackCode}),
                ElementsAre("Wet well level", "9.50", "Pump 1", "SIM-1", "8642"));
    for (const char* line : {"destination 1: 'Unlisted', not in alarm call list.", "disabled destination 2: 'Off'",
                             "misconfigured destination 3: 'Modem'", "blank destination 4, 'Blank'",
                             "blank destination 8", "destination 7: '', not in alarm call list."})
        EXPECT_EQ(CountLogged(QString("Pump 1: Skipping ") + line), 1) << line;

    alarms.Acknowledge(unit->Entry(), 5);
    ASSERT_TRUE(CheckUntil([&] { return !runs[0].acknowledged.empty(); }));
    EXPECT_THAT(runs[0].acknowledged, ElementsAre(1));
    EXPECT_EQ(runs[0].alarms.size(), 1U);
}

TEST_F(HandOff, SaysWhyNobodyIsCalled)
{
    installed = false;
    Start();
    EXPECT_TRUE(Raise(0, "Aborting Dialout for Alarm 0, InitDialUnit failed."));
    EXPECT_THAT(BoxTexts(), ElementsAre("TelvoDialer creation failed"));

    installed = true;
    server.StartDialServer();
    EXPECT_TRUE(Raise(1, "Aborting Dialout for Alarm 1, no destinations in call list."));
    runs.at(0).refuses = true;
    EXPECT_TRUE(Raise(5, "Pump 1: Add Dialout Failed!"));

    unit->Map()[reg::PcAlarmDialout].SetBoolean(false);
    ASSERT_TRUE(unit->WaitForWrite(reg::PcAlarmDialout));
    EXPECT_TRUE(Raise(2, "Aborting Dialout for Alarm 2, Unit not set for PC Dialout."));
    Settings().options.useDialoutServer = false;
    EXPECT_TRUE(Raise(3, "Aborting Dialout for Alarm 3, PC not setup for dialout."));
}

TEST_F(HandOff, AnAlarmThatStandsAtTheFirstConnectWaitsForTheUnitsSettings)
{
    remote.RaiseAlarm(5);
    Start();
    ASSERT_TRUE(CheckUntil([&] { return !runs[0].alarms.empty(); }));
    EXPECT_EQ(runs[0].alarms[0].second.at(0).number, "ann@example.com");
}

// Kept open off line, the unit is connected again after a number was changed at its keypad. The unlisted destinations,
// which the hand-over does not read, are the blanks that the first session read.
TEST_F(HandOff, AUnitConnectedAgainIsHeardAgain)
{
    Start();
    ConnectAgain([&] { test::EnterDestination(remote, {.number = 0, .name = "Ann", .location = "ann@example.org"}); });
    ASSERT_TRUE(Raise(5, "Pump 1: Dialout ID=1"));
    EXPECT_EQ(runs[0].alarms[0].second.at(0).number, "ann@example.org");
    EXPECT_EQ(CountLogged("Pump 1: Skipping blank destination 63"), 1);
    EXPECT_EQ(CountLogged("not in alarm call list"), 0);
    EXPECT_EQ(CountLogged("without an answer from the unit"), 0);
}

// A unit whose firmware lacks a register refuses it for good: the alarm goes with what the map holds, and the log says
// that the unit did not give it.
TEST_F(HandOff, ARegisterTheUnitRefusesGoesAsTheMapHoldsItAndIsNamed)
{
    Start();
    ConnectAgain([&] {
        test::EnterDestination(remote, {.number = 0, .name = "Ann", .location = "ann@example.org"});
        remote.Inject(
            {.kind = rig::Fault::Exception, .count = rig::Fault::Always, .address = rig::at::Destination(0).location});
    });
    ASSERT_TRUE(Raise(5, "Pump 1: Dialout ID=1"));
    EXPECT_EQ(runs[0].alarms[0].second.at(0).number, "ann@example.com");
    EXPECT_EQ(
        CountLogged("Pump 1: Alarm 5 goes to dialout without an answer from the unit for Destination 0: Location."), 1);
}

TEST_F(HandOff, AReadLostWithTheLineHoldsTheAlarmUntilTheUnitAnswersIt)
{
    SetUpPort(0, [](TPortSettings& port) {
        port.asynchronous = false;
        port.packetTimeout = 300ms;
        port.packetRetries = 1;
        port.retryTimeout = 100ms;
    });
    // A register outside the hand-over that the unit never answers keeps the seed from ending, so that the hand-over
    // reads what it needs for itself.
    remote.Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .address = rig::at::Destination(40).name});
    server.StartDialServer();
    unit = SessionOf(units.OpenUnit(unitNumber, OpenReason::Operator));
    ASSERT_TRUE(unit);
    ASSERT_TRUE(WaitFor([&] { return unit->Map().SeedGivenUp(); }));
    TRegClass& location = unit->Map()[reg::DestinationLocation(0)];
    location.ClearValue();
    // The line is down for every try of that read, and nothing else is asked for meanwhile.
    remote.Inject({.kind = rig::Fault::Drop, .count = 2, .address = rig::at::Destination(0).location});
    remote.RaiseAlarm(5, rig::AlarmStatus::High);
    unit->Map()[reg::AlarmsExist].QueueRead();
    ASSERT_TRUE(WaitFor([&] { return location.Heard(); }));
    EXPECT_EQ(remote.CountFrames({.function = rig::ReadRegisters, .address = rig::at::Destination(0).location}),
              1 + 2 + 1);
    ASSERT_TRUE(CheckUntil([&] { return !runs[0].alarms.empty(); }));
    EXPECT_EQ(runs[0].alarms[0].second.at(0).number, "ann@example.com");
    EXPECT_EQ(CountLogged("without an answer from the unit"), 0);
}

TEST_F(HandOff, ACrashedServerIsStartedAgainAndGetsTheAlarmsItLost)
{
    Start();
    ASSERT_TRUE(Raise(5, "Dialout ID=1"));
    runs[0].crashed = true;
    ASSERT_TRUE(Raise(6, "Dialout ID=2"));
    ASSERT_EQ(runs.size(), 2U);
    for (const CurrentAlarm& alarm : alarms.Alarms())
        EXPECT_EQ(runs[1].alarms.at(alarm.dialoutId - 1).first.alarmUafNum, alarm.number);
}

} // namespace
} // namespace telvo::manager
