#include "platform/core/version_info.h"

#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <elf.h>

namespace telvo {
namespace {

TEST(VersionInfo, IsReadFromProgramsAndLibrariesEvenWhenStripped)
{
    ASSERT_EQ(test::RunProgram("strip", {"-o", "Stripped", test::FindProgram("file_writer")}).exitCode, 0);
    const VersionInfo program = *ReadVersionInfo(test::HomePath("STRIPPED.EXE"));
    EXPECT_EQ(program.version.Text(), "3.14.0.159");
    EXPECT_EQ(program.version.ReleaseText(), "3.14.0");
    EXPECT_EQ(program.description, "The tests' \"writer\"");

    const VersionInfo library = *ReadVersionInfo(QCoreApplication::applicationDirPath() + "/../../bin/TelvoCore.DLL");
    EXPECT_GE(library.version, Version{1});
    EXPECT_EQ(library.description, "TelvoCore");
}

TEST(VersionInfo, AForeignOrDamagedFileHasNone)
{
    const QByteArray whole = test::ReadFile(test::FindProgram("file_writer"));
    const auto spoilt = [&](qsizetype offset, qsizetype size) {
        return QByteArray(whole).replace(offset, size, QByteArray(size, '\xFF'));
    };
    for (const QByteArray& contents :
         {QByteArray(), QByteArray(500, 'x'), whole.left(whole.size() / 2), test::ReadFile("/bin/true"),
          spoilt(offsetof(Elf64_Ehdr, e_shoff), 8), spoilt(offsetof(Elf64_Ehdr, e_shstrndx), 2),
          spoilt(whole.indexOf("3.14.0.159"), 1)}) {
        test::WriteFile("file", contents);
        EXPECT_TRUE(ReadVersionInfo("file").Message().endsWith("has no version information"));
    }
    EXPECT_EQ(ReadVersionInfo("missing.exe").Message(), "Cannot find missing.exe");
}

} // namespace
} // namespace telvo
