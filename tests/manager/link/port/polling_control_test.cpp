#include "manager/link/port/polling_control.h"
#include "tests/manager/link/port/port_fixture.h"

namespace telvo::manager {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class Polling : public PortTest {
protected:
    void SetUp() override
    {
        Start();
        Attach();
        port->Command({TM_PORT_OPEN}, &NamedEvents::PortInitialized);
        clock.SetSpeed(0);
        polling.SetListWindow(window.Handle());
    }

    /// Returns once the thread has taken this message and all before it.
    void Confirm(const Message& message)
    {
        events.UnitPollsRemoved.Reset();
        polling.Post(message);
        ASSERT_TRUE(test::WaitFor([&] { return events.UnitPollsRemoved.IsSet(); }));
    }
    /// Gives the thread the chance to do what it should not.
    void Advance(std::chrono::milliseconds span)
    {
        clock.Advance(span);
        Confirm({TM_REMOVE_UNIT_POLLS});
        test::PumpFor(20ms);
    }

    NamedEvents events;
    TPollingControl polling;
};

TEST_F(Polling, SubscribersShareOnePollAtTheFirstInterval)
{
    polling.RequestAddPoll(unit, reg::AlarmsExist, 500ms);
    polling.RequestAddPoll(unit, reg::AlarmsExist, 100ms);
    polling.RequestRemovePoll(unit, reg::AlarmsExist);
    polling.RequestRemovePoll(unit, reg::DialMethod);
    polling.Start();
    ASSERT_TRUE(AwaitRequests(1));
    ASSERT_TRUE(AwaitRead(Reg(reg::AlarmsExist)));
    Advance(450ms);
    EXPECT_THAT(Requests(), SizeIs(1));
    clock.Advance(100ms);
    ASSERT_TRUE(AwaitRequests(2));
    EXPECT_THAT(Posted(WM_POLL_ADDED), SizeIs(1));
    EXPECT_THAT(Posted(WM_POLL_REMOVED), SizeIs(0));

    polling.RequestRemovePoll(unit, reg::AlarmsExist);
    ASSERT_TRUE(test::WaitFor([&] { return !Posted(WM_POLL_REMOVED).empty(); }));
    EXPECT_EQ(messages.back().Record<PollRecord>()->registerIndex, reg::AlarmsExist);
    Advance(1s);
    EXPECT_THAT(Requests(), SizeIs(2));
}

TEST_F(Polling, ReadsOnlyUnitsThatAreOnlineAndStillPolled)
{
    const POnlineUnit connecting = port->AddUnit(2);
    connecting->SetState(UnitState::Connecting);
    polling.RequestAddPoll(connecting, reg::DialMethod, 500ms);
    polling.RequestAddPoll(unit, reg::AlarmsExist, 500ms);
    polling.RequestAddPoll(unit, reg::AlarmsExist, 500ms);
    polling.Start();
    ASSERT_TRUE(AwaitRequests(1));

    Confirm({TM_REMOVE_UNIT_POLLS, 0, unit->Id()});
    EXPECT_THAT(Posted(WM_POLL_REMOVED), SizeIs(1));
    connecting->SetState(UnitState::Online);
    Advance(500ms);
    ASSERT_TRUE(AwaitRequests(2));

    Confirm({TM_CLEAR_POLLS});
    polling.RequestAddPoll(unit, reg::VoiceReps, 0ms);
    Advance(1s);
    EXPECT_THAT(Addresses(), ElementsAre(0x0104, 0x0100));
}

} // namespace
} // namespace telvo::manager
