#include "tests/manager/link/session/session_fixture.h"

namespace telvo::manager {
namespace {

using Clients = SessionTest;
using enum TUnitStatus;

TEST_F(Clients, SubscribingConnectsForcingShowsAndUnsubscribingDisconnects)
{
    const auto unit = OpenOffline();
    for (int round = 0; round < 3; ++round) {
        remote.ClearFrames();
        Subscribe("O,0,0");
        ASSERT_EQ(unit->State(), UnitState::Online);
        clients.RemoteForce(unitNumber, IndexOf("O,0,0"), 1);
        EXPECT_TRUE(WaitFor([&] { return Shows("O,0,0", 1, ForcedStatusBit); }));
        EXPECT_TRUE(WasSent("01 06 91 C6 01 00 44 9B"));
        EXPECT_TRUE(WaitFor([&] { return unit->Map()[reg::PointForcedStatus(BoardInputs)].PollCount() == 0; }));
        clients.RemoteUnforce(unitNumber, IndexOf("O,0,0"));
        EXPECT_TRUE(WaitFor([&] { return Shows("O,0,0", 0) || Shows("O,0,0", 1); }));
        Unsubscribe("O,0,0");
        EXPECT_EQ(remote.Frames().back().request, QByteArray::fromHex("01 06 08 3A AA 00 D5 07"));
    }
    test::PumpEvents();
    EXPECT_THAT(statuses,
                ElementsAre(usConnected, usDisconnected, usConnected, usDisconnected, usConnected, usDisconnected));
}

TEST_F(Clients, EachKindOfPointIsPushedAndOnlyWhenItChanges)
{
    remote.Measure(3, 12.5);
    remote.SetWord(rig::at::BitWord(1), 1 << 9);
    remote.SetWord(rig::at::Timer(2) + 2, 40000);
    remote.SetWord(rig::at::Counter(2) + 2, 0xFFFE);
    const auto unit = Connect();
    const std::pair<QString, float> points[] = {{"I,0,3", 12.5}, {"B,1,9", 1}, {"T,2,3", 40000}, {"N,2,5", -2}};
    for (const auto& [point, value] : points) {
        Subscribe(point);
        EXPECT_TRUE(WaitFor([&] { return Shows(point, value); })) << point.toStdString();
    }
    test::PumpEvents();
    newValues = 0;
    remote.ClearFrames();
    remote.WaitForFrames(2, {.address = rig::at::Point(3).value});
    EXPECT_EQ(newValues, 0);

    // Neither a whole timer nor a stranger's unsubscription counts.
    Subscribe("T,2");
    clients.RemoveClientUaf(unitNumber, IndexOf("I,0,3"), client.Handle() + 1);
    EXPECT_EQ(unit->Subscriptions().Count(), 4);
    clients.RemoteForce(unitNumber, 65535, 1);
    clients.RemoteUnforce(unitNumber, -1);
    EXPECT_EQ(CountLogged("has no data point"), 2);
}

TEST_F(Clients, APointThatAChangeOfModulesTakesAwayGetsNoValueOfThePointInItsPlace)
{
    constexpr int ModulePoint = 24;
    const auto applyModules = [](TOnlineUnit& unit) {
        ASSERT_TRUE(unit.ReadAndWait(reg::ModuleType(1)));
        unit.ReadModuleTypes();
    };
    remote.SetWord(rig::at::ModuleType(1), 1);
    remote.SetFloat(rig::at::Point(ModulePoint).value, 5.5);
    const auto unit = Connect();
    applyModules(*unit);
    Subscribe("I,1,0");
    EXPECT_TRUE(WaitFor([&] { return Shows("I,1,0", 5.5); }));

    // Module 1 now holds outputs: O,1,0 takes the input's place, and its register.
    remote.SetWord(rig::at::ModuleType(1), 16);
    applyModules(*unit);
    remote.SetFloat(rig::at::Point(ModulePoint).value, 7);
    test::PumpEvents();
    newValues = 0;
    remote.ClearFrames();
    remote.WaitForFrames(2, {.address = rig::at::Point(ModulePoint).value});
    test::PumpEvents();
    EXPECT_EQ(newValues, 0);

    // A second client that asks for the output in that place has its values, and the first still none.
    int outputValues = 0;
    TMessageWindow second{[&](const Message& message) { outputValues += message.number == GetNewUAFValueID(); }};
    clients.AddClientUaf(unitNumber, IndexOf("O,1,0"), second.Handle());
    remote.SetFloat(rig::at::Point(ModulePoint).value, 8);
    EXPECT_TRUE(WaitFor([&] { return Shows("O,1,0", 8) && outputValues >= 2; }));
    EXPECT_EQ(newValues, 0);
}

TEST_F(Clients, QuickForcesOfOneWordAllArriveInOrderAndNoneFollowsAFailedRead)
{
    const int word = rig::at::BitWord(0);
    remote.SetWord(word, 0x8000);
    const auto unit = Connect();
    for (const auto& [point, value] : {std::pair{"B,0,1", 1.F}, {"B,0,2", 1.F}, {"B,0,1", 0.F}, {"B,0,3", 1.F}})
        ASSERT_TRUE(ForceUAFValue(unitNumber, 0, point, value));
    EXPECT_TRUE(WaitFor([&] { return remote.Word(word) == 0x800C; }));

    const int index = unit->Map().UafList()[IndexOf("B,0,4")].ValueRegister;
    ASSERT_TRUE(unit->WaitForWrite(index));
    remote.Inject(
        {.kind = rig::Fault::Exception, .count = rig::Fault::Always, .function = rig::ReadRegisters, .address = word});
    clients.RemoteForce(unitNumber, IndexOf("B,0,4"), 1);
    EXPECT_EQ(CountLogged("FAILED: Remote Forcing: 'Pump 1', B,0,4 to 1.00."), 1);
    EXPECT_FALSE(unit->Map()[index].WritePending());
    EXPECT_EQ(remote.Word(word), 0x800C);
}

TEST_F(Clients, AfterAFailedConnectUnsubscribingLeavesTheOperatorsSessionAlone)
{
    remote.AddUser(0, "ann", "secret", 4);
    const auto unit = OpenOffline();
    Subscribe("I,0,0");
    dialogs.logons = {{"ann", "secret"}};
    ASSERT_TRUE(units.OpenUnit(unitNumber, OpenReason::Operator));
    Unsubscribe("I,0,0");
    test::PumpEvents();
    EXPECT_THAT(statuses, ElementsAre(usAbort, usDisconnected));
    EXPECT_EQ(unit->State(), UnitState::Online);
}

TEST_F(Clients, OneThatLeavesInMidConnectLeavesNothingBehind)
{
    const std::weak_ptr<TOnlineUnit> unit = OpenOffline();
    OnLogged("Trying to open", [this] {
        Unsubscribe("I,0,0");
        units.CloseUnit(units.FindOpenUnit(unitNumber), OpenReason::Offline);
        EXPECT_EQ(units.Units().size(), 1U);
    });
    Subscribe("I,0,0");
    EXPECT_TRUE(unit.expired());
    EXPECT_EQ(lines.SessionCount(0), 0);
}

TEST_F(Clients, TheAlarmWatchReportsWhatCameAndWentAndStartsAfreshOnAReconnect)
{
    std::vector<int> changes;
    QObject::connect(&units, &TOpenUnits::AlarmRaised,
                     [&](const POnlineUnit&, int alarm) { changes.push_back(alarm); });
    QObject::connect(&units, &TOpenUnits::AlarmCleared,
                     [&](const POnlineUnit&, int alarm) { changes.push_back(-alarm); });
    remote.RaiseAlarm(0);
    remote.RaiseAlarm(31);
    const auto unit = OpenOffline();
    Connect();
    ASSERT_TRUE(WaitFor([&] { return changes.size() == 2; }));
    remote.SetAlarm(31, rig::AlarmState::None, rig::AlarmStatus::Okay);
    ASSERT_TRUE(WaitFor([&] { return unit->Map()[reg::AlarmsExist].QueueRead(), changes.size() == 3; }));

    units.CloseUnit(unit->Entry(), OpenReason::Operator);
    Connect();
    ASSERT_TRUE(WaitFor([&] { return changes.size() == 4; }));
    EXPECT_THAT(changes, ElementsAre(0, 31, -31, 0));
}

} // namespace
} // namespace telvo::manager
