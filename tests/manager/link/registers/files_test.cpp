#include "tests/manager/link/registers/unit_fixture.h"
#include "tests/support/files.h"

#include <QFile>

namespace telvo::manager {
namespace {

using test::HomePath;
using testing::IsEmpty;
using testing::SizeIs;

using RegisterFiles = UnitFixture;

bool IsPrivate(const QString& path)
{
    return !(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(RegisterFiles, TheCacheKeepsValuesAndOfflineChanges)
{
    const QString path = HomePath(RegisterCacheName);
    map[8].SetInteger(600);
    HearFloat(reg::SpareVariable(64), 2.5);
    ASSERT_TRUE(map.SaveRegisterCache(path));
    const QByteArray file = test::ReadFile(path);
    EXPECT_EQ(file.size(), 75486);
    EXPECT_EQ(file.mid(40, 3).toHex(), "025801");
    EXPECT_TRUE(IsPrivate(path));

    const POnlineUnit next = NewUnit();
    next->SetState(UnitState::Online);
    ASSERT_TRUE(next->Map().LoadRegisterCache(path));
    EXPECT_EQ(next->Map()[reg::SpareVariable(64)].AsFloat(), 2.5f);
    EXPECT_THAT(queue.Take(), IsEmpty());
    next->Map().PromptPendingUpdates();
    const auto sent = queue.Take();
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].value, (Bytes{0x02, 0x58}));
}

TEST_F(RegisterFiles, TheCacheNeitherKeepsNorChangesTheLogon)
{
    const QString path = HomePath(RegisterCacheName);
    HearText(reg::CurrentUsername, "anna");
    HearText(reg::CurrentPassword, "sesame");
    map[reg::CurrentPassword].SetString("sesame2");
    ASSERT_TRUE(map.SaveRegisterCache(path));
    EXPECT_FALSE(test::ReadFile(path).contains("sesame"));

    test::WriteFile(path, QByteArray(75486, 'x'));
    ASSERT_TRUE(map.LoadRegisterCache(path));
    EXPECT_EQ(map[reg::CurrentUsername].AsString(), "anna");
    EXPECT_EQ(map[reg::CurrentPassword].AsString(), "sesame");
    EXPECT_EQ(map[reg::VoicePassword].AsString(), "xxxxxx");
}

TEST_F(RegisterFiles, BadFilesAreRefusedWhole)
{
    for (const int size : {0, 75485, 75487}) {
        test::WriteFile("bad.dat", QByteArray(size, 1));
        EXPECT_FALSE(map.LoadRegisterCache(HomePath("bad.dat"))) << size;
    }
    EXPECT_FALSE(map.LoadRegisterCache(HomePath("none.dat")));
    EXPECT_FALSE(map.LoadConfiguration(HomePath("none.cfg")));
    EXPECT_FALSE(map.SaveRegisterCache(HomePath("none/7000.dat")));
    EXPECT_EQ(map[0].AsInteger(), 0);
    EXPECT_EQ(map.PendingWriteCount(), 0);
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(RegisterFiles, AConfigurationRoundTrips)
{
    const QString path = HomePath("pump.cfg");
    HearText(reg::AlarmName(63), "Overflow");
    HearText(reg::UnitName, "No setting");
    ASSERT_TRUE(map.SaveConfiguration(path));
    EXPECT_EQ(map.LoadConfiguration(path).Value(), 0);

    map[reg::SpareVariable(64)].SetFloat(12.5);
    ASSERT_TRUE(map.SaveConfiguration(path));
    EXPECT_EQ(test::ReadFile(path).size(), 24615);
    EXPECT_EQ(test::ReadFile(path).right(4).toHex(), "41480000");
    EXPECT_TRUE(IsPrivate(path));

    const POnlineUnit other = NewUnit();
    EXPECT_EQ(other->Map().LoadConfiguration(path).Value(), 2);
    EXPECT_EQ(other->Map().PendingWriteCount(), 2);
    ASSERT_TRUE(other->Map().SaveConfiguration(HomePath("copy.cfg")));
    EXPECT_EQ(test::ReadFile("copy.cfg"), test::ReadFile(path));
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(RegisterFiles, AnEarlierVersionsConfigurationLoadsWithoutAQuestion)
{
    test::WriteFile("old.cfg", QByteArray(24159, 1));
    ASSERT_TRUE(map.LoadConfiguration(HomePath("old.cfg")));
    EXPECT_THAT(boxes, IsEmpty());
    EXPECT_TRUE(map[reg::AlarmDialingPriority].WritePending());
    EXPECT_FALSE(map[reg::RunMiscBits(0)].WritePending());
}

TEST_F(RegisterFiles, AConfigurationOfAnotherSizeNeedsAYes)
{
    // Six one-byte registers, and half of the dialing prefix.
    test::WriteFile("odd.cfg", QByteArray(10, 1));
    answer = BoxResult::Abort;
    EXPECT_FALSE(map.LoadConfiguration(HomePath("odd.cfg")));
    EXPECT_EQ(map.PendingWriteCount(), 0);

    GoOnline();
    answer = BoxResult::Yes;
    EXPECT_EQ(map.LoadConfiguration(HomePath("odd.cfg")).Value(), 6);
    EXPECT_THAT(queue.Take(), SizeIs(6));
    ASSERT_THAT(boxes, SizeIs(2));
    EXPECT_TRUE(boxes[0].text.contains("odd.cfg does not appear to be the correct size."));
}

} // namespace
} // namespace telvo::manager
