#include "dialer/queue/que.h"
#include "tests/dialer/fixtures/sample_alarms.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;
using test::Inform;
using test::UntilAck;
using testing::ElementsAre;
using testing::Pair;

class Que : public testing::Test {
protected:
    Que()
    {
        QObject::connect(&que, &TQue::Finished, [this](int id, AlarmStatus status) { told.emplace_back(id, status); });
    }

    int Add(int maxCalls, const TDestinations& destinations)
    {
        return que.Add({test::SampleAlarm(maxCalls), destinations});
    }

    /// Serves the queue until it has no work, every call ending the same way. Gives the numbers called.
    QString CallAll(AlarmStatus outcome)
    {
        QString called;
        while (called.size() < 100 && (que.NextAlarmForPort() || que.NextAlarmForPort())) {
            called += que.Current()->alarm.Current().number;
            que.UpdateAlarmCallStatus(outcome, ps_Idle);
        }
        return called;
    }

    TestClock clock{DateTime(2024, 3, 3)}; // a Sunday
    TDialerLog log;
    TTelvoUnits units{log};
    TQue que{log, units};
    std::vector<std::pair<int, AlarmStatus>> told;
};

TEST_F(Que, AlarmsTakeTurnsOnePassAtATime)
{
    Add(2, {UntilAck(dt_Voice, "a"), Inform(dt_Email, "b")});
    Add(3, {UntilAck(dt_Voice, "c")});
    EXPECT_EQ(CallAll(as_Delivered), "abcacc");
    EXPECT_THAT(told, ElementsAre(Pair(1, as_SelfAcked), Pair(2, as_SelfAcked)));
}

TEST_F(Que, AnAcknowledgementStillInformsTheOthers)
{
    que.SetFlags(Add(2, {UntilAck(dt_Voice, "a"), Inform(dt_Email, "b")}), AckFlag, true);
    EXPECT_EQ(CallAll(as_NotDelivered), "bb");
    Add(2, {UntilAck(dt_Voice, "a", 30), UntilAck(dt_Voice, "b")});
    EXPECT_EQ(CallAll(as_Acked), "a");
    EXPECT_THAT(told, ElementsAre(Pair(1, as_Acked), Pair(2, as_Acked)));
}

TEST_F(Que, NoFlagSetDuringACallLeavesAnAlarmQueuedForEver)
{
    const struct {
        AlarmFlags flag;
        bool withdrawn;
        int maxCalls;
        const char* furtherCalls;
        AlarmStatus end;
    } cases[] = {{AckFlag, false, 1, "", as_SelfAcked},
                 {AckFlag, false, 3, "aa", as_SelfAcked},
                 {CancelFlag, false, 3, "", as_Acked},
                 {CancelFlag, true, 2, "a", as_SelfAcked},
                 {DeleteFlag, false, 3, "", as_None}};
    for (const auto& each : cases) {
        const int id = Add(each.maxCalls, {Inform(dt_Email, "a")});
        ASSERT_TRUE(que.NextAlarmForPort());
        que.SetFlags(id, each.flag, true);
        que.UpdateAlarmCallStatus(as_NotDelivered, ps_Idle);
        que.SetFlags(id, each.flag, !each.withdrawn);
        EXPECT_EQ(CallAll(as_NotDelivered), each.furtherCalls) << id;
        EXPECT_EQ(que.GetStatus(id), each.end) << id;
    }
    EXPECT_EQ(told.size(), 4U);
}

TEST_F(Que, AFlagSetBetweenTwoCallsOfAPassComesBeforeTheNextCall)
{
    for (const AlarmFlags flag : {AckFlag, CancelFlag, DeleteFlag}) {
        const int id = Add(2, {UntilAck(dt_Voice, "a"), UntilAck(dt_Voice, "b")});
        ASSERT_TRUE(que.NextAlarmForPort());
        que.UpdateAlarmCallStatus(as_NotAcked, ps_Idle);
        que.SetFlags(id, flag, true);
        EXPECT_EQ(CallAll(as_NotAcked), "") << int{flag};
        EXPECT_EQ(que.GetStatus(id), flag == DeleteFlag ? as_None : as_Acked) << int{flag};
    }
    // A call-back that is awaited is not given up for it: the flag waits for the wait's end.
    const int id = Add(2, {UntilAck(dt_Voice, "a", 30)});
    ASSERT_TRUE(que.NextAlarmForPort());
    que.UpdateAlarmCallStatus(as_NotAcked, ps_Idle);
    que.SetFlags(id, AckFlag, true);
    ASSERT_TRUE(que.NextAlarmForPort());
    EXPECT_EQ(que.Current()->alarm.Current().status, as_Answering);
    que.UpdateAlarmAnsStatus(as_NotAcked, ps_Idle);
    EXPECT_EQ(CallAll(as_NotAcked), "");
    EXPECT_EQ(que.GetStatus(id), as_Acked);
}

TEST_F(Que, ACallerMayAcknowledgeAnotherAlarmThanTheOneThatWaits)
{
    Add(2, {UntilAck(dt_NumPg, "a", 30)});
    Add(2, {UntilAck(dt_NumPg, "b", 30)});
    ASSERT_TRUE(que.NextAlarmForPort());
    que.UpdateAlarmCallStatus(as_Delivered, ps_Hangup);
    EXPECT_EQ(que.GetStatus(1), as_Answering);
    que.SetCallBack(que.FindAlarmByDigits(2));
    que.UpdateAlarmAnsStatus(as_Acked, ps_Hangup);
    EXPECT_THAT(told, ElementsAre(Pair(2, as_Acked)));
    EXPECT_EQ(CallAll(as_Acked), "a");
}

TEST_F(Que, AReusedIdTakesThePortOffTheOldEntry)
{
    for (int i = 0; i < TQue::HighestId; ++i)
        Add(1, {Inform(dt_Email, "a")});
    ASSERT_TRUE(que.NextAlarmForPort());
    EXPECT_EQ(Add(1, {Inform(dt_Email, "b")}), 1);
    EXPECT_EQ(que.Current(), nullptr);
    EXPECT_EQ(que.Count(), TQue::HighestId);
}

TEST_F(Que, AWeekSweptHourByHourAgreesWithTheZones)
{
    // From Sunday to Saturday, as the registers below pack them.
    const QString morning = "2341231";
    const QString day = "1114441";
    const QString night = "4431124";
    units.IniUnit(test::SampleUnit, EncodeCallBlocks(BuildCallZonesList(7, 19, 0x181B, 0xFC00, 0x04FE)),
                  test::SampleUnitFolder());
    const auto open = [&] {
        QString zones;
        for (int zone = 1; zone <= ZoneCount; ++zone)
            zones += units.Zones().MayCall(test::SampleUnit, ZoneBit(zone)) ? QString::number(zone) : "";
        return zones;
    };
    for (int hour = 0; hour < 7 * 24; ++hour) {
        const QString& period = hour % 24 < 7 ? morning : hour % 24 < 19 ? day : night;
        for (const std::chrono::milliseconds into : {1ms, 3'599'999ms}) {
            clock.SetWallTime(DateTime(2024, 3, 3) + 1h * hour + into);
            ASSERT_EQ(open(), QString(period[hour / 24])) << "hour " << hour;
        }
    }
    clock.SetWallTime(DateTime(2024, 3, 3, 19));
    EXPECT_EQ(open(), "14");
}

TEST_F(Que, ADestinationOutsideItsZonesWaitsAndHoldsNobodyUp)
{
    units.IniUnit(test::SampleUnit, EncodeCallBlocks(BuildCallZonesList(8, 17, 0, 0xFFFF, 0)),
                  test::SampleUnitFolder());
    Destination byDay = Inform(dt_Email, "d");
    byDay.zones = ZoneBit(4);
    Add(1, {byDay, Inform(dt_Email, "a")});
    Add(2, {UntilAck(dt_Email, "b")});
    Add(1, {byDay});
    EXPECT_EQ(CallAll(as_Delivered), "abb");
    EXPECT_THAT(told, testing::UnorderedElementsAre(Pair(2, as_SelfAcked), Pair(3, as_Acked)));
    clock.Advance(9h);
    EXPECT_EQ(CallAll(as_Delivered), "d");
}

} // namespace
} // namespace telvo::dialer
