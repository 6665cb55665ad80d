#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace telvo::manager {
namespace {

using namespace test;

TEST(AcceptanceFlash, NoRecordFollowsOneThatTheUnitRefused)
{
    constexpr int RecordSize = 244;
    constexpr int Refused = 3;
    WriteFile("COMM-430.HEX", QByteArray(8 * RecordSize, 'x'));
    TScreenFixture site;
    site.OpenWindow();
    const TControl flash = site.Open(ScreenKind::Flash);
    site.gui.AnswerFile(HomePath("COMM-430.HEX"));
    flash["btnSelect"].Click();
    site.remote.Inject({.kind = rig::Fault::Exception, .file = 2, .record = Refused});

    site.gui.Answer("This will erase your Telvo 7000's programming.");
    site.gui.Answer("Flash Upgrade Error!");
    flash["btnUpload"].Click();
    site.gui.WaitForAnswers();
    // File requests go first, so once this is answered the port has nothing of the upload left to send.
    ASSERT_TRUE(site.unit->ReadAndWait(reg::UnitName));
    EXPECT_EQ(flash["lblStatus"].Text(), "Flash Error!");
    EXPECT_EQ(site.remote.CountFrames({.file = 2, .record = Refused}), 1);
    EXPECT_EQ(site.remote.CountFrames({.file = 2, .record = Refused + 1}), 0);
    EXPECT_EQ(site.remote.CountFrames({.file = 3}), 0);
}

} // namespace
} // namespace telvo::manager
