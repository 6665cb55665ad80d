#include "platform/core/ini_file.h"

#include "tests/support/files.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace telvo {
namespace {

TEST(IniFile, TwoProcessesWriteAtOnceAndLoseNothing)
{
    constexpr int Count = 500;
    const QByteArray foreign = "; by hand\r\n[Other]\r\nz = a\\b,c\r\na=\xE9\r\n";
    test::WriteFile("Telvo.INI", foreign);
    test::TProcess first("file_writer", {"keys", "First", QString::number(Count)});
    test::TProcess second("file_writer", {"keys", "Second", QString::number(Count)});
    first.ReadUntil("ready");
    second.ReadUntil("ready");
    first.WriteLine("go");
    second.WriteLine("go");

    // A reader takes no lock, and still never meets half a file.
    const auto bothEnded = [&] {
        EXPECT_EQ(ReadIni(SettingsPath()).ReadString("Other", "a"), "é");
        return !first.IsRunning() && !second.IsRunning();
    };
    ASSERT_TRUE(test::WaitFor(bothEnded, std::chrono::minutes(4)));
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);

    std::vector<IniEntry> expected;
    for (int index = 0; index < Count; ++index)
        expected.push_back({QString::number(Count - index), QString("C:\\new\\%1, \"b\"\\").arg(index)});
    const TIniDocument ini = ReadIni(SettingsPath());
    EXPECT_TRUE(ini.Entries("First") == expected);
    EXPECT_TRUE(ini.Entries("Second") == expected);
    EXPECT_EQ(ini.ReadInt("Shared", "Count", 0), 2 * Count);
    EXPECT_TRUE(test::ReadFile("Telvo.INI").startsWith(foreign));
}

TEST(IniFile, AMissingFileIsEmptyButAnUnreadableOneIsNeverReplaced)
{
    const auto change = [](TIniDocument& ini) { ini.WriteInt("S", "k", 1); };
    EXPECT_TRUE(LoadIni(SettingsPath())->Sections().isEmpty());
    EXPECT_TRUE(UpdateIni(test::HomePath("new.ini"), change));
    EXPECT_EQ(test::ReadFile("new.ini"), "[S]\r\nk=1\r\n");
    EXPECT_FALSE(UpdateIni(test::HomePath("missing/new.ini"), change));

    test::WriteFile("telvo.ini/inside", "");
    EXPECT_FALSE(LoadIni(SettingsPath()));
    EXPECT_FALSE(UpdateIni(SettingsPath(), change));
    EXPECT_EQ(ReadIni(SettingsPath()).ReadInt("S", "k", 7), 7);
}

} // namespace
} // namespace telvo
