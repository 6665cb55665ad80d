#include "platform/serial/serial_line.h"

#include "tests/rig/line/fake_line.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <future>

namespace telvo {
namespace {

using namespace std::chrono_literals;

TEST(SerialLine, DrainsOnlyOnceThePeerIsClearToSend)
{
    rig::TFakeLine line;
    line.SetPeer({.onBytes = [&](const QByteArray& bytes) { line.Receive(bytes.toLower()); }});
    line.SetSignal(&LineSignals::cts, false);
    ASSERT_TRUE(line.Open(1, {.hardwareFlow = true}));
    ASSERT_TRUE(line.Write("FRAME", 0ms));
    EXPECT_EQ(line.Drain(3ms), LineWait::TimedOut);
    line.Wake();
    EXPECT_EQ(line.WaitForSignal(&LineSignals::cts, true, test::Patience), LineWait::Woken);

    const TestClock standingStill;
    auto drained = std::async(std::launch::async, [&] { return line.Drain(1s); });
    EXPECT_EQ(drained.wait_for(10ms), std::future_status::timeout);
    line.SetSignal(&LineSignals::cts, true);
    EXPECT_EQ(drained.get(), LineWait::Ready);
    EXPECT_EQ(line.TakeSent(), "FRAME");
    EXPECT_EQ(line.Read(1s).Value(), "frame");
}

TEST(SerialLine, TimesOutByTheReplaceableClock)
{
    TestClock clock;
    clock.SetSpeed(100'000);
    rig::TFakeLine line;
    ASSERT_TRUE(line.Open(1, {}));
    const Instant start = Clock::Now();
    EXPECT_EQ(line.Read(1h).Value(), "");
    EXPECT_EQ(line.WaitForSignal(&LineSignals::dcd, true, 1h), LineWait::TimedOut);
    EXPECT_GE(Clock::Since(start), 2h);
}

} // namespace
} // namespace telvo
