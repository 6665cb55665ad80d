#include "manager/base/core/status_log.h"
#include "manager/base/windows/status_memo.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <thread>

namespace telvo::manager {
namespace {

using testing::ElementsAre;

class StatusLog : public testing::Test {
protected:
    StatusLog() { SetLogOptions({.debugLevel = 3, .toFile = true, .fileName = "debug.log"}); }

    const QString Stamp = "3/5/2024 12:00:00 PM: ";
    TestClock clock;
    test::TOperatorRecorder seen;
};

TEST_F(StatusLog, TheLevelDecidesWhereALineGoes)
{
    for (const int level : {4, 3, 0, LogToFileOnly, LogToScreenOnly})
        AddStatusMessage(level, QString::number(level));
    EXPECT_THAT(seen.lines, ElementsAre("3", "0", "-2"));
    EXPECT_EQ(test::ReadFile("debug.log"), (Stamp + "3\r\n" + Stamp + "0\r\n" + Stamp + "-1\r\n").toLatin1());
}

TEST_F(StatusLog, AFileIsSetAsideOnceItIsOverTheLimitAndOnAStart)
{
    const QByteArray full(500 * 1024, 'x');
    test::WriteFile("debug.log", full);
    AddStatusMessage(0, "last");
    AddStatusMessage(0, "first");
    EXPECT_TRUE(test::ReadFile("debug.log.old") == full + Stamp.toLatin1() + "last\r\n");
    EXPECT_THAT(test::ReadLines("debug.log"), ElementsAre(Stamp + "Log File Reset", Stamp + "first"));

    StartLogFile();
    EXPECT_EQ(test::ReadLines("debug.log.old").last(), Stamp + "first");
    const QStringList started = test::ReadLines("debug.log");
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], Stamp + "Log File Started: debug.log");
    EXPECT_TRUE(started[1].startsWith(Stamp + "Telvo version "));
}

TEST_F(StatusLog, WhatTheFileCannotTakeStillReachesTheScreen)
{
    AddStatusMessage(0, QString(2049 - Stamp.size(), 'a'));
    AddStatusMessage(0, QString(2048 - Stamp.size(), 'b'));
    EXPECT_EQ(test::ReadFile("debug.log").size(), 2050);
    EXPECT_EQ(std::exchange(seen.lines, {}).size(), 2);

    SetLogOptions({.toFile = true, .fileName = "missing/debug.log"});
    AddStatusMessage(0, "text");
    EXPECT_THAT(seen.lines, ElementsAre("text", "Unable to create output file: 'missing/debug.log'"));
}

TEST_F(StatusLog, TheMemoTakesLinesOfAnyThreadAndStartsAfreshWhenFull)
{
    TStatusMemo memo;
    for (int line = 0; line < 25; ++line)
        AddStatusMessage(0, QString(1000 - Stamp.size(), 'x'));
    AddStatusMessage(0, "over");
    EXPECT_EQ(memo.blockCount(), 26);

    std::thread([] { AddStatusMessage(0, "<b>fresh"); }).join();
    EXPECT_TRUE(test::WaitFor([&] { return memo.toPlainText() == Stamp + "<b>fresh"; }));
}

} // namespace
} // namespace telvo::manager
