#include "platform/core/hand_over.h"
#include "tests/support/wait.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace telvo {
namespace {

TEST(HandOver, RunsTheCallsOfAnotherThreadInTheirOrderInItsOwn)
{
    constexpr int Calls = 200;
    THandOver handOver;
    std::vector<int> ran;
    bool allInOwnThread = true;
    // It posts while this thread runs what came before, so that no call is lost between the two.
    const std::jthread poster([&] {
        for (int call = 0; call < Calls; ++call) {
            handOver.Post([&, call] {
                ran.push_back(call);
                allInOwnThread = allInOwnThread && QThread::currentThread() == handOver.thread();
            });
            std::this_thread::yield();
        }
    });

    ASSERT_TRUE(test::WaitFor([&] { return ran.size() == Calls; })) << ran.size();
    for (int call = 0; call < Calls; ++call)
        EXPECT_EQ(ran[call], call);
    EXPECT_TRUE(allInOwnThread);
}

TEST(HandOver, NothingRunsAfterItIsGone)
{
    int ran = 0;
    auto* deletedByItsCall = new THandOver;
    deletedByItsCall->Post([&] {
        ++ran;
        delete deletedByItsCall;
    });
    deletedByItsCall->Post([&] { ran += 10; });
    {
        THandOver goneFirst;
        goneFirst.Post([&] { ran += 100; });
    }
    test::PumpEvents();
    EXPECT_EQ(ran, 1);
}

} // namespace
} // namespace telvo
