#include "platform/core/programs.h"

#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace telvo {
namespace {

using test::HomePath;
using test::WaitFor;

/// A program that notes its working folder and its arguments.
void WriteRecorder(const QString& name)
{
    test::WriteScript(name, R"(printf '%s\n' "$PWD" "$@" > "$TELVO_HOME/part"; cd "$TELVO_HOME"; mv part record)");
}

QStringList AwaitRecord()
{
    EXPECT_TRUE(WaitFor([] { return test::Exists("record"); }));
    return test::ReadLines("record");
}

TEST(Programs, AStartedProgramGetsItsArgumentsUntouchedAndItsFolder)
{
    WriteRecorder("Histview");
    test::WriteFile("Work/file", "");
    const QStringList arguments{"a b", "$(false); \"x\" *", "c:\\d"};
    StartProgram({"histview.exe", arguments, HomePath("work\\")}).OrThrow();
    EXPECT_EQ(AwaitRecord(), QStringList{HomePath("Work")} + arguments);
}

TEST(Programs, WhatCannotStartSaysWhy)
{
    test::WriteFile("plain", "");
    test::WriteFile("broken", "#!/no/such/interpreter\n");
    QFile::setPermissions(HomePath("broken"), QFile::ReadOwner | QFile::ExeOwner);
    for (const Command& command : {Command{"missing.exe"}, {"plain"}, {"broken"}, {""}, {"true", {}, "/no/folder"}}) {
        EXPECT_TRUE(StartProgram(command).Message().startsWith("Cannot start " + command.program + ": "));
        EXPECT_TRUE(TChildProcess().Start(command).Message().startsWith("Cannot start " + command.program + ": "));
    }
}

TEST(Programs, AWatchedProgramReportsItsEndAndGoesWithItsWatcher)
{
    auto child = std::make_unique<TChildProcess>();
    const QSignalSpy ended(child.get(), &TChildProcess::Ended);
    child->Start({"sh", {"-c", "cat; head -c 1000000 /dev/zero; echo done >&2; exit 3"}}).OrThrow();
    ASSERT_TRUE(WaitFor([&] { return ended.size() == 1; }));
    EXPECT_EQ(child->ExitCode(), 3);
    EXPECT_TRUE(child->Output().endsWith("done\n"));
    EXPECT_EQ(child->Output().size(), 64 * 1024);

    const Command endless{"sh", {"-c", "echo $$; exec sleep 600"}};
    child->Start(endless).OrThrow();
    EXPECT_FALSE(child->Start(endless));
    child->Terminate();
    ASSERT_TRUE(WaitFor([&] { return ended.size() == 2; }));
    EXPECT_EQ(child->ExitCode(), TChildProcess::Killed);

    child->Start(endless).OrThrow();
    ASSERT_TRUE(WaitFor([&] { return child->Output().endsWith('\n'); }));
    const int id = child->Output().trimmed().toInt();
    ASSERT_TRUE(test::IsAlive(id));
    child.reset();
    EXPECT_FALSE(test::IsAlive(id));
    EXPECT_EQ(ended.size(), 2);
}

TEST(Programs, TheDesktopOpensOnlyWhatExists)
{
    WriteRecorder("tools/xdg-open");
    qputenv("PATH", QFile::encodeName(HomePath("tools")) + ':' + qgetenv("PATH"));
    test::WriteFile("Docs/T7k.hlp", "");
    EXPECT_FALSE(OpenWithDesktop(HomePath("docs\\other.hlp")));
    OpenWithDesktop(HomePath("docs\\t7k.hlp")).OrThrow();
    EXPECT_EQ(AwaitRecord().mid(1), QStringList{HomePath("Docs/T7k.hlp")});
}

} // namespace
} // namespace telvo
