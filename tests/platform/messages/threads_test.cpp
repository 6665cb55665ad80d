#include "platform/core/file_descriptor.h"
#include "platform/messages/event.h"
#include "platform/messages/message_queue.h"
#include "platform/messages/message_window.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <future>
#include <sys/eventfd.h>

namespace telvo {
namespace {

using namespace std::chrono_literals;
using test::Patience;

TEST(MessageQueue, TakesAndFlushesByRange)
{
    TMessageQueue queue;
    for (const MessageNumber number : {5, 1, 6, 2, 7})
        queue.Post({number});
    EXPECT_EQ(queue.Take({1, 2}).value().number, 1u);
    EXPECT_FALSE(queue.TakeWithin(2ms, {3, 4}));
    EXPECT_EQ(queue.Flush({2, 5}), 2);
    EXPECT_EQ(queue.Take().value().number, 6u);
    EXPECT_EQ(queue.Take().value().number, 7u);
    EXPECT_FALSE(queue.Take());
}

TEST(MessageQueue, AWorkerWakesForAMessageOrItsDescriptor)
{
    TMessageQueue queue;
    const TFileDescriptor line(::eventfd(0, 0));
    const auto wait = [&] { return queue.Wait(Patience, MessageRange::Only(1), line.Get()); };

    auto first = std::async(std::launch::async, wait);
    queue.Post({2});
    queue.Post({1});
    QueueWake wake = first.get();
    EXPECT_TRUE(wake.message && !wake.descriptor);
    queue.Flush(MessageRange::Only(1));

    auto second = std::async(std::launch::async, wait);
    ::eventfd_write(line.Get(), 1);
    wake = second.get();
    EXPECT_TRUE(wake.descriptor && !wake.message);
}

TEST(Event, AManualOneStaysSetForEveryHolderOfItsName)
{
    TEvent done("Done");
    auto waiter = std::async(std::launch::async, [] { return TEvent("Done").Wait(Patience); });
    const std::jthread setter([] { TEvent("Done").Set(); });
    EXPECT_TRUE(done.WaitPumping(Patience));
    EXPECT_TRUE(waiter.get());
    EXPECT_TRUE(done.Wait(0ms));
    EXPECT_FALSE(TEvent("Other").IsSet());
    done.Reset();
    EXPECT_FALSE(done.Wait(1ms));
}

TEST(Event, AnAutomaticOneReleasesOneWaitAndLosesNoWake)
{
    constexpr int Rounds = 500;
    TEvent ping(EventReset::Automatic);
    TEvent pong(EventReset::Automatic);
    const std::jthread partner([&] {
        for (int round = 0; round < Rounds && ping.Wait(Patience); ++round)
            pong.Set();
    });
    for (int round = 0; round < Rounds; ++round) {
        ping.Set();
        ASSERT_TRUE(pong.WaitPumping(Patience));
        ASSERT_FALSE(pong.Wait(0ms));
    }
}

} // namespace
} // namespace telvo
