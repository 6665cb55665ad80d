#include "platform/core/clock.h"
#include "platform/core/file_descriptor.h"
#include "platform/core/timer.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;

/// Long enough for waiters to look at a test clock many times.
constexpr auto Glance = 30ms;

TEST(Clock, WaitsEndAtTheirDeadlineWhateverTheDateIsSetTo)
{
    TestClock clock;
    const Instant deadline = Clock::After(2h);
    std::atomic<int> ended = 0;
    const std::jthread sleeper([&] {
        Clock::SleepUntil(deadline);
        ++ended;
    });
    const std::jthread waiter([&] {
        std::mutex mutex;
        std::condition_variable condition;
        std::unique_lock lock(mutex);
        EXPECT_FALSE(Clock::WaitUntil(condition, lock, deadline, [] { return false; }));
        ++ended;
    });

    clock.SetWallTime(DateTime(2030, 1, 1));
    clock.Advance(2h - 1ms);
    PumpFor(Glance);
    EXPECT_EQ(ended, 0);

    clock.Advance(1ms);
    EXPECT_TRUE(WaitFor([&] { return ended == 2; }));
    EXPECT_EQ(Clock::WallTime(), DateTime(2030, 1, 1, 2));
}

TEST(Clock, WorkEndsAWaitBeforeItsDeadline)
{
    const TFileDescriptor event(::eventfd(0, 0));
    pollfd watched{.fd = event.Get(), .events = POLLIN};
    EXPECT_EQ(Clock::Poll({&watched, 1}, Clock::After(2ms)), 0);

    std::mutex mutex;
    std::condition_variable condition;
    bool ready = false;
    std::unique_lock lock(mutex);
    const std::jthread worker([&] {
        const std::scoped_lock guard(mutex);
        ready = true;
        condition.notify_one();
        ::eventfd_write(event.Get(), 1);
    });
    EXPECT_TRUE(Clock::WaitUntil(condition, lock, Clock::After(24h), [&] { return ready; }));
    EXPECT_EQ(Clock::Poll({&watched, 1}, Clock::After(std::chrono::milliseconds::max())), 1);
    EXPECT_EQ(Clock::Poll({&watched, 1}, Clock::After(-1h)), 1);
}

TEST(Clock, AFastTestClockShortensASleep)
{
    TestClock clock;
    clock.SetSpeed(1e5);
    const Instant start = Clock::Now();
    Clock::Sleep(1h);
    EXPECT_GE(Clock::Since(start), 1h);
}

class TimerTest : public testing::Test {
protected:
    int FiredAfter(std::chrono::milliseconds span)
    {
        clock.Advance(span);
        // The second round serves timers even if the process was stalled through all of the first.
        PumpFor(Glance);
        PumpEvents();
        return fired;
    }

    TestClock clock;
    int fired = 0;
    Timer timer{10s, [this] { ++fired; }};
};

TEST_F(TimerTest, KeepsItsBeatAndDropsMissedTicks)
{
    timer.Start();
    EXPECT_EQ(FiredAfter(9s), 0);
    timer.SetActive(true);
    EXPECT_EQ(FiredAfter(3s), 1);
    EXPECT_EQ(FiredAfter(8s), 2);
    EXPECT_EQ(FiredAfter(1h), 3);
    timer.SetInterval(20s);
    EXPECT_EQ(FiredAfter(19s), 3);
    timer.Stop();
    EXPECT_EQ(FiredAfter(1h), 3);
}

TEST_F(TimerTest, ASingleShotFiresOnceAndNotAfterItsContextIsGone)
{
    QObject context;
    timer.StartOnce(1s);
    Timer::SingleShot(1s, &context, [this] { fired += 10; });
    Timer::SingleShot(1s, std::make_unique<QObject>().get(), [this] { fired += 100; });
    EXPECT_EQ(FiredAfter(1s), 11);
    EXPECT_EQ(FiredAfter(1h), 11);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_TRUE(context.children().isEmpty());
}

TEST_F(TimerTest, APumpingHandlerIsEnteredAgainOnlyWhenAsked)
{
    QObject::connect(&timer, &Timer::Fired, [this] {
        if (fired % 2 == 0)
            return;
        const int before = fired;
        timer.Start();
        EXPECT_EQ(FiredAfter(10s) - before, before == 1 ? 0 : 1);
    });
    timer.Start();
    clock.Advance(10s);
    ASSERT_TRUE(WaitFor([this] { return fired == 2; }));

    timer.SetReentrant(true);
    clock.Advance(10s);
    EXPECT_TRUE(WaitFor([this] { return fired == 4; }));
}

TEST_F(TimerTest, AHandlerMayDeleteItsTimer)
{
    std::unique_ptr<Timer> doomed;
    doomed = std::make_unique<Timer>(1s, [&] { doomed.reset(); });
    doomed->Start();
    clock.Advance(1s);
    EXPECT_TRUE(WaitFor([&] { return !doomed; }));
}

} // namespace
} // namespace telvo::test
