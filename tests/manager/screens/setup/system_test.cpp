#include "manager/base/core/unit_ini.h"
#include "manager/link/registers/register_layout.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/wait.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

using namespace manager;
using namespace std::chrono_literals;

TEST(SystemScreen, PollingAndTheUnitTableFollowANewSlaveAddress)
{
    TScreenFixture site;
    site.OpenWindow();
    // A poll that is already on its way to the old address must not hold the line for long.
    site.SetUpPort(0, [](TPortSettings& port) { port.packetTimeout = 1s; });
    const TControl screen = site.Open(ScreenKind::System);
    ASSERT_TRUE(WaitFor([&] { return !site.unit->Map()[reg::SlaveAddress].ReadQueued(); }));
    PumpEvents();
    screen["spinSlaveID"].SetText("248");
    EXPECT_EQ(screen["spinSlaveID"].Text(), "247");
    screen["spinSlaveID"].SetText("17");
    screen["btnSetID"].Click();

    EXPECT_FALSE(screen["btnSetID"].IsShown());
    EXPECT_EQ(site.Integer(reg::SlaveAddress), 17);
    EXPECT_EQ(site.database.FindUnit(site.unitNumber)->slaveId, 17);
    site.remote.WaitForFrames(2, {.slave = 17, .address = rig::at::RealTimeClock});
}

TEST(SystemScreen, AWriteLeftPendingFollowsTheUnitToItsNewAddress)
{
    TScreenFixture site;
    const int voiceReps = RegisterLayout()[reg::VoiceReps].address;
    site.OpenWindow();
    // At its old address the unit refuses the write, which therefore stays pending.
    site.remote.Inject({.kind = rig::Fault::Exception, .count = rig::Fault::Always, .slave = 1, .address = voiceReps});
    const TControl screen = site.Open(ScreenKind::System);
    site.unit->Map()[reg::VoiceReps].SetInteger(9);
    site.remote.WaitForFrames(1, {.slave = 1, .address = voiceReps});
    ASSERT_TRUE(site.unit->Map()[reg::VoiceReps].WritePending());

    screen["spinSlaveID"].SetText("17");
    screen["btnSetID"].Click();
    EXPECT_EQ(site.unit->SlaveAddress(), 17);
    site.remote.WaitForFrames(1, {.slave = 17, .address = voiceReps});
    EXPECT_TRUE(WaitFor([&] { return !site.unit->Map()[reg::VoiceReps].WritePending(); }));
    EXPECT_EQ(site.Integer(reg::VoiceReps), 9);
    EXPECT_EQ(site.Integer(reg::SlaveAddress), 17);
}

TEST(AcceptanceSystemScreen, AUnitOpenedOffLineHasNoTimeOnline)
{
    TScreenFixture site;
    site.ShowWindow(site.OpenOffline());
    const TControl screen = site.Open(ScreenKind::System);
    EXPECT_EQ(screen["lblCurrentUser"].Text(), "Security Disabled");
    EXPECT_EQ(screen["lblOnSince"].Text(), "?");
}

TEST(SystemScreen, SecurityNeedsAnAdministratorWhoCanThenLogOn)
{
    TScreenFixture site;
    site.remote.SetText(rig::at::User(7).name, 16, "sixteen letters.");
    site.OpenWindow();
    site.gui.When("User Accounts", [&](const TControl& users) {
        users["chkSecurity"].SetChecked();
        users["btnOK"].Click();
        users["lstUsers"].Pick("3: <unused>");
        site.gui.When("Edit Information for User 3", [](const TControl& edit) {
            edit["txtUsername"].SetText("sixteen letters. And more");
            edit["btnOK"].Click();
            edit["txtUsername"].SetText("ann");
            edit["txtPassword"].SetText("a password of 20 ...");
            edit["txtRetype"].SetText("a password of 20 ...");
            edit["cboLevel"].Pick("Administrator");
            edit.Screenshot("edit-user");
            edit["btnOK"].Click();
        });
        users["btnEdit"].Click();
        EXPECT_EQ(users["lblUsed"].Text(), "2 of 64 used.");
        users.Screenshot("users");
        users["btnOK"].Click();
    });
    site.Open(ScreenKind::System)["btnAccounts"].Click();
    EXPECT_EQ(site.Integer(reg::PasswordsEnabled), 1);
    EXPECT_EQ(site.BoxTexts(),
              (QStringList{"If you are enabling unit security, you must setup at least one Administrator account",
                           "Username: sixteen letters. already in use by User 7. It must be unique."}));
    site.gui["frmTelvoMain"].Close();

    site.dialogs.logons.push_back({"ann", "a password of 20"});
    site.ShowWindow(site.Connect());
    const TControl screen = site.Open(ScreenKind::System);
    EXPECT_EQ(screen["lblCurrentUser"].Text(), "3, 'ann'");
    EXPECT_EQ(screen["lblAccessLevel"].Text(), "Administrator");
    site.gui.When("Change Password", [](const TControl& change) {
        change["txtOld"].SetText("a password of 20 ...");
        change["txtNew"].SetText("shorter");
        change["txtRetype"].SetText("shorter");
        change.Screenshot("password");
        change["btnOK"].Click();
    });
    screen["btnPassword"].Click();
    EXPECT_EQ(site.Text(reg::UserPassword(3)), "shorter");
}

TEST(SystemScreen, RemembersThePasswordOfAFirstLogonInTheRightAccount)
{
    TScreenFixture site;
    site.remote.AddUser(5, "bob", "secret", 2);
    site.dialogs.logons.push_back({"bob", "secret"});
    site.ShowWindow(site.Connect());
    const TControl screen = site.Open(ScreenKind::System);
    EXPECT_FALSE(screen["spinRings"].IsEnabled());

    // The gate guards the write as well as the control.
    site.window->findChild<QLineEdit*>("txtDialPrefix")->setText("9");
    screen["chkSave"].Click();
    EXPECT_EQ(site.TakeWrites(), std::vector{reg::UserSavePassword(5)});
    EXPECT_TRUE(ReadUnitIniBool(site.unit->Directory(), "Users", "5", false));
}

TEST(SystemScreen, CodesAndPasswordsAreMaskedEvenForTheBackDoor)
{
    TScreenFixture site;
    site.remote.AddUser(1, "ann", "secret", static_cast<int>(Access::Administrator) - 1);
    site.OpenWindow(Access::Service);
    ASSERT_EQ(site.unit->AccessCode(), Access::Service);
    const auto expectMasked = [](const TControl& window, const QStringList& boxes) {
        for (const QString& box : boxes)
            EXPECT_EQ(window[box].Property("echoMode"), QLineEdit::Password) << box.toStdString();
    };
    const TControl screen = site.Open(ScreenKind::System);
    expectMasked(screen, {"txtVoice", "txtAck"});
    site.gui.When("User Accounts", [&](const TControl& users) {
        users["lstUsers"].Pick("0: tester");
        site.gui.When("Edit Information for User 0", [&](const TControl& edit) {
            expectMasked(edit, {"txtPassword", "txtRetype"});
            edit.Close();
        });
        users["btnEdit"].Click();
        users["btnOK"].Click();
    });
    screen["btnAccounts"].Click();
    site.gui.When("Change Password", [&](const TControl& change) {
        expectMasked(change, {"txtOld", "txtNew", "txtRetype"});
        change.Close();
    });
    screen["btnPassword"].Click();
}

TEST(SystemScreen, PcDialoutSwitchesThePriorityOff)
{
    TScreenFixture site;
    site.Set(reg::AlarmDialingPriority, 1);
    const TControl window = site.OpenWindow();
    site.Open(ScreenKind::System)["btnAdvanced"].Click();
    const TControl advanced = site.gui["'Pump 1', Advanced Dialout Settings"];
    advanced["rdoEmailDefault"].Click();
    EXPECT_EQ(site.Text(reg::EmailPhoneNumber), "15555550100");

    site.TakeWrites();
    advanced["chkPCDialout"].Click();
    EXPECT_EQ(site.TakeWrites(), (std::vector{reg::PcAlarmDialout, reg::AlarmDialingPriority}));
    EXPECT_EQ(site.Integer(reg::AlarmDialingPriority), 0);
    EXPECT_FALSE(advanced["rdoEmailCustom"].IsEnabled());
    EXPECT_TRUE(WaitFor([&] { return !window["btnReporting"].IsEnabled(); }));
}

} // namespace
} // namespace telvo::test
