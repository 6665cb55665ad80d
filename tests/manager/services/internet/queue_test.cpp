#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/lines/lines.h"
#include "manager/services/delivery/internet_control.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using test::HomePath;

/// The client is a script that notes its job and process id, and then runs the job file.
class DeliveryQueue : public testing::Test {
protected:
    DeliveryQueue()
    {
        SetLogOptions({.debugLevel = 10});
        Settings().internet.connectType = ConnectType::AlwaysOn;
        test::WriteScript("linkdial.exe", R"sh(cd "$TELVO_HOME"
answer() { printf '[Main]\nState=2\nResult=%s\nStatusMsg=%s\n' "$1" "$2" > answer; mv answer linkdial.ini; }
echo $$ > pid; echo "${1##*/}" >> started; . "$1")sh");
        test::WriteFile("good", "answer 1 Ok");
        test::WriteFile("bad", "answer 2 Refused");
        test::WriteFile("stuck", "exec sleep 600");
    }

    bool Add(const QString& job) { return queue.AddReport(HomePath(job), job); }
    qsizetype Logged(const QString& text) const { return recorder.lines.filter(text).size(); }

    void Tick(std::chrono::milliseconds span = 10s)
    {
        const qsizetype ticks = Logged("Dead reports in the queue.");
        clock.Advance(span);
        ASSERT_TRUE(test::WaitFor([&] { return Logged("Dead reports in the queue.") > ticks; }));
    }

    void TickUntil(const QString& text)
    {
        for (int ticks = 0; ticks < 20 && Logged(text) == 0; ++ticks) {
            Tick();
            ASSERT_TRUE(test::WaitFor([] { return ReadDeliveryOutcome().state != TClientState::csStarted; }));
        }
        EXPECT_EQ(Logged(text), 1);
    }

    int StartStuckClient()
    {
        Add("stuck");
        Tick();
        EXPECT_TRUE(test::WaitFor([] { return !test::ReadLines("started").isEmpty(); }));
        return test::ReadFile("pid").toInt();
    }

    TestClock clock;
    test::TOperatorRecorder recorder;
    TLines lines{{}};
    TdmInternetControl queue{lines};
};

TEST_F(DeliveryQueue, RetriesAFailedJobBehindTheOthersUntilItsAttemptsAreUsedUp)
{
    EXPECT_TRUE(Add("bad"));
    EXPECT_TRUE(Add("good"));
    EXPECT_FALSE(Add("good"));
    EXPECT_FALSE(Add("missing"));
    TickUntil("Removed 'bad', status was Dead.");
    EXPECT_EQ(test::ReadLines("started"), QStringList({"bad", "good", "bad", "bad", "bad"}));
    EXPECT_EQ(Logged("linkdial.exe: 'Refused'"), 4);
    EXPECT_EQ(Logged("'good' delivered successfully."), 1);

    Settings().internet.connectType = ConnectType::None;
    EXPECT_FALSE(Add("good"));
}

TEST_F(DeliveryQueue, EndsAClientThatTakesTooLongBeforeTheNextJobStarts)
{
    const int client = StartStuckClient();
    Add("good");
    Tick(30min);
    EXPECT_TRUE(test::IsAlive(client));
    clock.SetSpeed(1);
    Tick();
    EXPECT_EQ(Logged("Failed to deliver 'stuck', Timeout expired."), 1);
    EXPECT_FALSE(test::IsAlive(client));
    EXPECT_TRUE(test::WaitFor([] { return test::ReadLines("started").contains("good"); }));
}

TEST_F(DeliveryQueue, QueuesARunningJobAgainAndLeavesItsClientAtShutdown)
{
    const int client = StartStuckClient();
    EXPECT_TRUE(Add("stuck"));
    queue.Shutdown();
    EXPECT_TRUE(test::IsAlive(client));
    EXPECT_FALSE(Add("good"));
}

} // namespace
} // namespace telvo::manager
