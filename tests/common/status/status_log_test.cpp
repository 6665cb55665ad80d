#include "common/status/log/status_log.h"

#include "tests/support/files.h"
#include "tests/support/test_clock.h"

#include <QDir>

#include <gmock/gmock.h>

namespace telvo {
namespace {

using test::HomePath;
using testing::ElementsAre;

struct WatchedLog : TStatusLog {
    explicit WatchedLog(StatusLogOptions options = {}) : TStatusLog(options)
    {
        connect(this, &TStatusLog::LineForWindow, [this](const QString& line) { window.append(line); });
    }
    QStringList window;
};

TEST(StatusLog, StampsLinesAsEachProgramAsks)
{
    const TestClock clock(DateTime(2024, 3, 5, 13, 2, 3));
    const struct {
        StatusLogOptions options;
        const char* file;
        const char* window;
    } cases[] = {
        {{.stamp = LogStamp::TimeFirst, .stampInWindow = true}, "1:02:03 PM 5\xB0\r\n", "1:02:03 PM 5°"},
        {{.stamp = LogStamp::DateTimeFirst}, "3/5/2024 1:02:03 PM 5\xB0\r\n", "5°"},
        {{.stamp = LogStamp::DateTimeLast}, "5\xB0 3/5/2024 1:02:03 PM\r\n", "5°"},
    };
    for (const auto& [options, file, window] : cases) {
        WatchedLog log(options);
        ASSERT_TRUE(log.OpenFile(HomePath("a.Log")));
        log.Write("5°");
        EXPECT_EQ(test::ReadFile("a.Log"), file);
        EXPECT_THAT(log.window, ElementsAre(window));
    }
}

TEST(StatusLog, SendsEachLineOnlyWhereItBelongs)
{
    WatchedLog log({.windowNeedsFile = true});
    EXPECT_FALSE(log.OpenFile(HomePath("missing/a.Log")));
    log.Write("before");
    ASSERT_TRUE(log.OpenFile(HomePath("a.Log")));
    log.Write("both");
    log.Write("file", LogTo::File);
    log.CloseFile();
    log.Write("after");
    EXPECT_EQ(test::ReadLines("a.Log").size(), 2);
    EXPECT_THAT(log.window, ElementsAre("both"));
}

TEST(StatusLog, TellsOnceOfAFileThatFailsAndGoesOnWhenItIsBack)
{
    test::WriteFile("logs/a.Log", "");
    WatchedLog log;
    ASSERT_TRUE(log.OpenFile(HomePath("logs/a.Log")));
    QDir(HomePath("logs")).removeRecursively();
    log.Write("one", LogTo::File);
    log.Write("two", LogTo::File);
    ASSERT_EQ(log.window.size(), 1);
    EXPECT_TRUE(log.window.first().contains("a.Log"));

    QDir().mkpath(HomePath("logs"));
    log.WriteUnstamped("three");
    EXPECT_EQ(test::ReadFile("logs/a.Log"), "three\r\n");
}

} // namespace
} // namespace telvo
