#include "dialer/queue/que.h"
#include "platform/core/date_text.h"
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

    /// The zones whose destinations may be called now.
    QString OpenZones() const
    {
        QString zones;
        for (int zone = 1; zone <= ZoneCount; ++zone)
            zones += units.Zones().MayCall(test::SampleUnit, ZoneBit(zone)) ? QString::number(zone) : "";
        return zones;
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
    const auto open = [&] { return OpenZones(); };
    for (int hour = 0; hour < 7 * 24; ++hour) {
        const QString& period = hour % 24 < 7 ? morning : hour % 24 < 19 ? day : night;
        for (const std::chrono::milliseconds into : {1ms, 3'599'999ms}) {
            clock.SetWallTime(DateTime(2024, 3, 3) + 1h * hour + into);
            ASSERT_EQ(open(), QString(period[hour / 24])) << "hour " << hour;
        }
    }
    clock.SetWallTime(DateTime(2024, 3, 3, 19));
    EXPECT_EQ(open(), "4");
}

using AcceptanceQue = Que;

TEST_F(AcceptanceQue, CallZonesMeetAtTheirHoursWithoutOverlapping)
{
    // From Sunday to Saturday, as the registers below pack them; the day runs from 7 to 19.
    const std::array<QString, 3> periods = {"2341231", "1114441", "4431124"};
    units.IniUnit(test::SampleUnit, EncodeCallBlocks(BuildCallZonesList(7, 19, 0x181B, 0xFC00, 0x04FE)),
                  test::SampleUnitFolder());
    const DateTime sunday(2024, 3, 3);
    const auto zoneAt = [&](std::chrono::milliseconds intoWeek) {
        const auto hour = std::chrono::floor<std::chrono::hours>(intoWeek).count() % (7 * 24);
        const int period = hour % 24 < 7 ? 0 : hour % 24 < 19 ? 1 : 2;
        return QString(periods[period][static_cast<int>(hour / 24)]);
    };
    for (int day = 0; day < 7; ++day) {
        for (const std::chrono::hours bound : {0h, 7h, 19h}) {
            // In the second week, so that Sunday's midnight follows a Saturday night.
            const std::chrono::milliseconds at = 24h * (7 + day) + bound;
            for (const std::chrono::milliseconds moment : {at - 1ms, at}) {
                clock.SetWallTime(sunday + moment);
                EXPECT_EQ(OpenZones(), zoneAt(moment))
                    << FormatDateTime(u"m/d/yyyy hh:nn:ss.zzz", sunday + moment).toStdString();
            }
        }
    }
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
