#include "tests/support/process.h"

#include "platform/core/folders.h"
#include "platform/core/result.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <csignal>
#include <iostream>

namespace telvo::test {
namespace {

TEST(Process, TalksByLinesAndTellsHowItEnded)
{
    TProcess shell("sh", {"-c", "while read line; do echo \"got $line\"; done; echo oops >&2; exit 3"});
    EXPECT_EQ(shell.Ask("one"), "got one");
    EXPECT_EQ(shell.Ask("two"), "got two");
    shell.CloseInput();
    EXPECT_THROW(shell.ReadLine(), Exception);
    EXPECT_EQ(shell.Wait(), 3);
    EXPECT_EQ(shell.Errors(), "oops\n");

    TProcess sleeper("sleep", {"1000"});
    sleeper.Kill();
    EXPECT_EQ(sleeper.Wait(), -SIGKILL);
}

TEST(Process, SaysWhereItSoughtWhatIsMissing)
{
    using testing::AllOf;
    using testing::HasSubstr;
    const std::string folder = TestProgramsFolder().toStdString();
    EXPECT_THAT([] { FindProgram("no_such_rig"); },
                testing::ThrowsMessage<Exception>(AllOf(HasSubstr("no_such_rig in "), HasSubstr(folder),
                                                        HasSubstr("nor on the PATH"), HasSubstr("tests/bin"))));
    EXPECT_THAT([] { TestFile("no_such_script.py"); },
                testing::ThrowsMessage<Exception>(AllOf(HasSubstr(folder), HasSubstr("beside the test program"))));
    EXPECT_EQ(FindProgram("simulated_unit"), TestProgramsFolder() + "/simulated_unit");
}

TEST(Sandbox, LeavesNothingBehindHoweverATestEnds)
{
    // The test runs itself, as the one that leaves a detached process and then ends or crashes.
    if (qEnvironmentVariableIsSet("ENDING")) {
        const QString pid = RunProgram("sh", {"-c", "setsid sleep 1000 & echo $!"}).output.trimmed();
        std::cout << QString("left %1 %2 %3").arg(pid, ProgramFolder(), RuntimeFolder()).toStdString() << std::endl;
        if (qgetenv("ENDING") == "crash")
            std::raise(SIGKILL);
        return;
    }
    for (const QString ending : {"normal", "crash"}) {
        TProcess inner("tests_harness", {"--gtest_filter=Sandbox.Leaves*"}, {.environment = {{"ENDING", ending}}});
        const QStringList left = inner.ReadUntil("left ").split(' ');
        EXPECT_EQ(inner.Wait(), ending == "crash" ? -SIGKILL : 0);
        EXPECT_FALSE(IsAlive(left[1].toInt()));
        EXPECT_NE(left[2], ProgramFolder());
        EXPECT_FALSE(Exists(left[2]));
        EXPECT_FALSE(Exists(left[3]));
    }
}

} // namespace
} // namespace telvo::test
