#include "manager/base/core/private_messages.h"
#include "manager/base/core/unit_ini.h"
#include "manager/services/transfer/core/firmware.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QApplication>

#include <algorithm>

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using namespace test;

TEST(Firmware, OldVersionsMustTakeCertainFiles)
{
    const std::tuple<float, const char*, const char*> cases[] = {
        {1.55F, "comm-160.hex", ""}, {1.50F, "COMM-430.HEX", "1.60"}, {2.33F, "COMM-430.HEX", "2.60"},
        {2.34F, "COMM-260.HEX", ""}, {3.00F, "COMM-400.HEX", "4.29"}, {3.00F, "COMM-429.HEX", ""},
        {4.29F, "COMM-100.HEX", ""}};
    for (const auto& [version, file, needed] : cases)
        EXPECT_EQ(CommFirmwareObjection(version, file).section(' ', 9, 9), needed) << version << ' ' << file;
}

class Flash : public testing::Test {
protected:
    Flash()
    {
        // A hundred records and a byte: small enough for the wire's time at 38400 baud to stay within a test's wait.
        for (int position = 0; position < 24'401; ++position)
            firmware += static_cast<char>(position % 251);
        WriteFile("COMM-430.HEX", firmware);
        site.OpenWindow();
        site.Open(ScreenKind::Control);
        site.Open(ScreenKind::Flash);
        site.gui.AnswerFile(HomePath("COMM-430.HEX"));
        flash["btnSelect"].Click();
    }

    void Upload()
    {
        site.gui.Answer("This will erase your Telvo 7000's programming.");
        flash["btnUpload"].Click();
    }

    QByteArray firmware;
    TScreenFixture site;
    const TControl flash = site.gui["frmTelvoFlash"];
};

TEST_F(Flash, TheUnitGetsTheFileAndTheOperatorLogsOut)
{
    flash["lblCommVersion"].WaitForText("Currently 4.30");
    Upload();
    flash["lblStatus"].WaitForText("Completed.");
    flash.Screenshot("flash");
    EXPECT_FALSE(site.gui["frmTelvoControl"].IsShown());
    EXPECT_EQ(site.remote.CountFrames({.file = 2}), 100);
    EXPECT_EQ(site.remote.CountFrames({.file = 3, .record = 100}), 1);
    EXPECT_TRUE(site.remote.Uploaded(rig::Upload::CommFirmware) == firmware + '\0');

    flash["btnLogout"].Click();
    EXPECT_TRUE(WaitFor([&] { return site.units.Units().empty(); }));
    EXPECT_NE(ReadUnitIniInteger(site.unit->Directory(), "Firmware", "Communications", 0), 0);
}

TEST_F(Flash, ABadEchoOfTheLastRecordButOneIsNoSuccess)
{
    site.remote.Inject({.kind = rig::Fault::WrongByte, .value = 17, .file = 2, .record = 99});
    Upload();
    site.gui.Answer("Flash Mismatch on byte 17!");
    site.gui.WaitForAnswers();
    // File requests go first, so by now every one has been answered.
    site.unit->ReadAndWait(reg::UnitName);
    EXPECT_EQ(flash["lblStatus"].Text(), "Flash Error!");
    EXPECT_FALSE(flash["btnLogout"].IsEnabled());
    EXPECT_TRUE(flash["btnUpload"].IsEnabled());
    EXPECT_EQ(site.CountLogged("flash upgrade finished"), 0);
}

TEST_F(Flash, OnlyAbortOrTheUnitWindowEndsAnUpload)
{
    site.remote.SetBaudRate(19200);
    Upload();
    flash["lblStatus"].WaitForText("* of 101 packets...");
    flash.Close();
    EXPECT_TRUE(flash.IsShown());
    flash["btnAbort"].Click();
    EXPECT_TRUE(site.unit->ReadAndWait(reg::UnitName));

    Upload();
    flash["lblStatus"].WaitForText("* of 101 packets...");
    SendTo(site.unit->UnitWindow(), {WM_CLOSE_UNIT_FORMS});
    EXPECT_FALSE(flash.IsShown());
    EXPECT_TRUE(site.unit->ReadAndWait(reg::UnitName));
    EXPECT_EQ(site.remote.CountFrames({.file = 3}), 0);
}

TEST(ControlScreen, ShowsAndSteersBothPrograms)
{
    TScreenFixture site;
    site.Set(reg::LadderAvgScanTime, 1234);
    site.Set(reg::LadderEnable, 1);
    site.Set(reg::CProgramMode, 2);
    site.Set(reg::CProgramValid, 1);
    site.OpenWindow(Access::Programming);
    const TControl screen = site.Open(ScreenKind::Control);
    screen["lblLadderScanTime"].WaitForText("12.34 seconds");
    screen["lblCMode"].WaitForText("Error (2)");
    EXPECT_FALSE(screen["btnLadderStart"].IsEnabled()) << "there is no ladder program";
    screen["btnLadderStop"].Click();
    EXPECT_EQ(site.Integer(reg::LadderEnable), 0);
    site.Set(reg::LadderValid, 1);
    screen["btnLadderStart"].Click();
    EXPECT_EQ(site.Integer(reg::LadderEnable), 1);
    screen["chkOutputsOff"].SetChecked();
    EXPECT_EQ(site.Integer(reg::ControlSwitchFunction), 1);

    screen["btnCControl"].Click();
    const TControl control = site.gui["frmCStart"];
    control["lblStatus"].WaitForText("Stopped");
    // The dialog has the line to itself.
    EXPECT_FALSE(site.Polls().contains(reg::LadderEnable));
    control["btnStart"].Click();
    control["btnOK"].Click();
    EXPECT_TRUE(WaitFor([] {
        return std::ranges::none_of(QApplication::topLevelWidgets(),
                                    [](const QWidget* window) { return window->objectName() == "frmCStart"; });
    })) << "the dialog is freed";
    EXPECT_TRUE(site.Polls().contains(reg::LadderEnable));
    screen["lblCStatus"].WaitForText("Running");
    screen["lblCMode"].WaitForText("Synchronous");
    screen.Screenshot("control");
}

TEST(ControlScreen, KeepsToTheOperatorsLevelAndTheFirmware)
{
    TScreenFixture site;
    site.Set(reg::LadderValid, 1);
    site.Set(reg::CProgramValid, 1);
    site.remote.SetVersions(3.55F, 4.10F);
    site.OpenWindow(Access::Operator);
    const TControl screen = site.Open(ScreenKind::Control);
    screen["lblLadderValid"].WaitForText("True");
    for (const char* name : {"btnLadderStart", "btnLadderStop", "btnCControl", "chkOutputsOff"})
        EXPECT_FALSE(screen[name].IsEnabled()) << name;
}

} // namespace
} // namespace telvo::manager
