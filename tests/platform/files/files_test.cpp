#include "platform/core/files.h"

#include "platform/core/folders.h"
#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QDateTime>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

namespace telvo {
namespace {

using test::HomePath;
using testing::HasSubstr;

const QByteArray Old = "[S]\r\nk=old\r\n";
const QByteArray New(40'000, 'n');

test::RunResult WriteOnFailingDisk(const QString& way, int failAt, bool die)
{
    test::WriteFile("source", New);
    test::WriteFile("data/target", Old);
    test::ProcessOptions options{{{"LD_PRELOAD", ExecutableFolder() + "/libfailing_disk.so"},
                                  {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                  {"FAIL_AT", QString::number(failAt)}}};
    if (die)
        options.environment["DIE"] = "1";
    return test::RunProgram("file_writer", {way, "source", "data/target"}, options);
}

unsigned ModeOf(const QString& name)
{
    struct stat status {};
    ::stat(qPrintable(HomePath(name)), &status);
    return status.st_mode & 07777;
}

TEST(Files, WhicheverWriteFailsTheOldContentsStayAndNothingIsLeftBehind)
{
    const std::pair<QString, QByteArray> ways[] = {
        {"save", New}, {"stream", New}, {"copy", New}, {"append", Old + New}, {"ini", "[S]\r\nk=" + New + "\r\n"}};
    for (const auto& [way, expected] : ways) {
        int step = 1;
        for (;; ++step) {
            SCOPED_TRACE(qPrintable(QString("%1, call %2").arg(way).arg(step)));
            const auto run = WriteOnFailingDisk(way, step, false);
            ASSERT_EQ(test::ListFolder("data"), QStringList{"target"});
            ASSERT_TRUE(test::ReadFile("data/target") == (run.exitCode == 0 ? expected : Old));
            if (run.exitCode == 0)
                break;
            ASSERT_THAT(run.errors.toStdString(), HasSubstr("data/target: No space left"));
        }
        EXPECT_GT(step, 3) << qPrintable(way);
    }
}

TEST(Files, FilesSavedTogetherAllChangeOrNoneDoesWhicheverCallFails)
{
    const QByteArray newIni = "[S]\r\nk=" + New + "\r\n";
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        test::WriteFile("source", New);
        test::WriteFile("data/target", Old);
        test::WriteFile("data/target.pw", "old password");
        const auto run = test::RunProgram("file_writer", {"together", "source", "data/target"},
                                          {{{"LD_PRELOAD", ExecutableFolder() + "/libfailing_disk.so"},
                                            {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                            {"FAIL_AT", QString::number(step)},
                                            {"ONCE", "1"}}});
        ASSERT_EQ(test::ListFolder("data"), (QStringList{"target", "target.pw"}));
        const std::pair stored{test::ReadFile("data/target"), test::ReadFile("data/target.pw")};
        if (run.exitCode == 0) {
            EXPECT_TRUE(stored == std::pair(newIni, New));
            // Two files' writes, syncs and renames.
            EXPECT_GT(step, 6);
            break;
        }
        ASSERT_TRUE(stored == std::pair(Old, QByteArray("old password")));
        ASSERT_THAT(run.errors.toStdString(), HasSubstr("No space left"));
    }
}

TEST(Files, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewContents)
{
    QString seen;
    for (int step = 1; WriteOnFailingDisk("save", step, true).exitCode == -SIGKILL; ++step) {
        const QByteArray left = test::ReadFile("data/target");
        seen += left == Old ? 'o' : left == New ? 'n' : '?';
    }
    // Three writes, the file's sync and the rename come before the change, and the folder's sync after it.
    EXPECT_EQ(seen, "ooooon");
}

TEST(Files, SavingKeepsTheNameTheLinkAndTheMode)
{
    test::WriteFile("Real.dat", "old");
    ::chmod(qPrintable(HomePath("Real.dat")), 0640);
    QFile::link("Real.dat", HomePath("link"));

    SaveFile(HomePath("LINK"), "new").OrThrow();
    EXPECT_EQ(test::ReadFile("Real.dat"), "new");
    EXPECT_EQ(ModeOf("Real.dat"), 0640U);
    SaveFile(HomePath("real.DAT"), "", FileMode::Executable).OrThrow();
    EXPECT_EQ(ModeOf("Real.dat"), 0750U);
    SaveFile(HomePath("Real.dat"), "", FileMode::Secret).OrThrow();
    EXPECT_EQ(ModeOf("Real.dat"), 0600U);
}

TEST(Files, ACopyKeepsItsTimeAndItsSecretEvenOntoItself)
{
    SaveFile(HomePath("pw"), "secret", FileMode::Secret).OrThrow();
    const timespec times[] = {{1'000'000, 0}, {1'000'000, 0}};
    ::utimensat(AT_FDCWD, qPrintable(HomePath("pw")), times, 0);

    CopyFileTo(HomePath("pw"), HomePath("PW")).OrThrow();
    CopyFileTo(HomePath("pw"), HomePath("copy")).OrThrow();
    MoveFileTo(HomePath("COPY"), HomePath("moved")).OrThrow();
    EXPECT_EQ(*ReadFile(HomePath("moved")), "secret");
    EXPECT_EQ(ModeOf("moved"), 0600U);
    EXPECT_EQ(QFileInfo(HomePath("moved")).lastModified().toSecsSinceEpoch(), 1'000'000);
    EXPECT_FALSE(test::Exists("copy"));
}

TEST(Files, WhatIsNoFileIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(qPrintable(HomePath("pipe")), 0600), 0);
    MakeFolder(HomePath("a\\folder\\")).OrThrow();
    for (const char* name : {"pipe", "a/folder", "missing/file"}) {
        EXPECT_THAT(ReadFile(HomePath(name)).Message().toStdString(), HasSubstr(name));
        EXPECT_THAT(SaveFile(HomePath(name), "x").Message().toStdString(), HasSubstr(name));
        EXPECT_THAT(AppendToFile(HomePath(name), "x").Message().toStdString(), HasSubstr(name));
    }
    EXPECT_FALSE(MakeFolder(HomePath("pipe")));
}

} // namespace
} // namespace telvo
