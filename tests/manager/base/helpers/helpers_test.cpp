#include "manager/base/core/application.h"
#include "manager/base/core/conversions.h"
#include "manager/base/core/file_helpers.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/unit_ini.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QDir>

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using testing::ElementsAre;

TEST(Helpers, ConvertTimesAndNames)
{
    EXPECT_EQ(UnitSecondsToDateTime(86400), DateTime(1998, 1, 2));
    EXPECT_EQ(DateTimeToUnitSeconds(DateTime(1998, 1, 1, 0, 0, 29, 600)), 30u);
    EXPECT_EQ(DateTimeToUnitSeconds(UnitSecondsToDateTime(0xFFFFFFFF)), 0xFFFFFFFF);
    EXPECT_EQ(DateTimeToUnitSeconds(DateTime(1990, 1, 1)), 0u);
    EXPECT_EQ(AlphaNumOnly("../Pump_Station #3é"), "PumpStation3");
    EXPECT_EQ(StripExtension("/units/12.old/report"), "/units/12");
}

TEST(Helpers, FileDatesAreLocalAndZeroWithoutAFile)
{
    QFile file(test::HomePath("voice.wav"));
    ASSERT_TRUE(file.open(QFile::WriteOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFile::FileModificationTime));
    EXPECT_EQ(FileDateTimeOf(test::HomePath("VOICE.WAV")), DateTime(2001, 2, 3, 4, 5, 6));
    EXPECT_EQ(FileDateOf(file.fileName()), 0x2A4320A3);
    EXPECT_TRUE(FileDateTimeOf(test::HomePath("none")).IsZero());
    EXPECT_EQ(FileDateOf(test::HomePath("none")), 0);
}

TEST(Helpers, DeletingATreeFollowsNoLink)
{
    test::TOperatorRecorder seen;
    test::WriteFile("unit/voice/.hidden", "");
    test::WriteFile("kept/file", "");
    ASSERT_TRUE(QFile::link(test::HomePath("kept"), test::HomePath("unit/link")));
    ASSERT_TRUE(QFile::link(test::HomePath("nowhere"), test::HomePath("unit/broken")));

    EXPECT_FALSE(DeleteDirTree(test::HomePath("unit/link")));
    EXPECT_THAT(seen.lines, ElementsAre("Error removing dirctory: " + test::HomePath("unit/link")));
    EXPECT_TRUE(DeleteDirTree(test::HomePath("unit") + '\\'));
    EXPECT_FALSE(test::Exists("unit"));
    EXPECT_TRUE(test::Exists("kept/file"));
    EXPECT_EQ(seen.boxes.size(), 1u);
}

TEST(Helpers, AUnitsSettingsAreKeptOnlyInARealDirectory)
{
    test::WriteFile("3/7000.ini", "");
    const QString dir = test::HomePath("3");
    const QSize screen(800, 600);
    SaveFormPosition(dir, "Main", {700, -40});
    WriteUnitIniBool(dir, "Users", "5", true);
    EXPECT_EQ(LoadFormPosition(dir, "Main", {1, 2}, screen), QPoint(700, 0));
    EXPECT_EQ(LoadFormPosition(dir, "Flow", {801, 2}, screen), QPoint(0, 2));
    EXPECT_TRUE(ReadUnitIniBool(dir, "Users", "5", false));

    QDir::setCurrent(dir);
    WriteUnitIniBool({}, "Users", "5", false);
    EXPECT_FALSE(ReadUnitIniBool({}, "Users", "5", false));
    EXPECT_EQ(ReadUnitIniInteger(dir, "Users", "5", -1), 1);
}

TEST(Helpers, TheSelectivePumpLeavesOtherMessagesQueued)
{
    std::vector<MessageNumber> handled;
    TMessageWindow window([&](const Message& message) { handled.push_back(message.number); });
    const MessageNumber request = RegisteredMessage("7kAddUAF");
    const MessageNumber status = RegisteredMessage("status");
    for (const MessageNumber number : {msg::Close, status, request, msg::FirstPrivate, WM_REG_READ})
        PostTo(window.Handle(), {number});

    PumpMessages(false);
    EXPECT_THAT(handled, ElementsAre(request, WM_REG_READ));
    SetDialStatusMessage(status);
    PumpMessages(false);
    SetDialStatusMessage(0);
    EXPECT_EQ(FlushWindowMessages(window.Handle()), 1);
    PumpMessages(true);
    EXPECT_THAT(handled, ElementsAre(request, WM_REG_READ, status, msg::Close));
}

TEST(Helpers, TheViewersStartFromTheProgramFolder)
{
    test::WriteScript("Histview", "touch \"$TELVO_HOME/data\"");
    test::WriteScript("Journview", "touch \"$TELVO_HOME/events\"");
    LaunchDataLogViewer();
    EXPECT_TRUE(test::WaitFor([] { return test::Exists("data"); }));
    LaunchEventLogViewer();
    EXPECT_TRUE(test::WaitFor([] { return test::Exists("events"); }));
}

} // namespace
} // namespace telvo::manager
