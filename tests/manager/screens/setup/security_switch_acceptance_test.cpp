#include "manager/link/registers/register_layout.h"
#include "tests/manager/fixtures/screens/screen_fixture.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace manager;

/// Connected with passwords off, the operator adds an administrator and switches security on, and then makes an
/// edit, which the unit refuses: nobody is logged on.
class AcceptanceSecuritySwitch : public testing::Test {
protected:
    void SwitchOnAndEdit()
    {
        site.OpenWindow();
        site.gui.When("User Accounts", [this](const TControl& users) {
            users["lstUsers"].Pick("3: <unused>");
            site.gui.When("Edit Information for User 3", [](const TControl& edit) {
                edit["txtUsername"].SetText("ann");
                edit["txtPassword"].SetText("secret");
                edit["txtRetype"].SetText("secret");
                edit["cboLevel"].Pick("Administrator");
                edit["btnOK"].Click();
            });
            users["btnEdit"].Click();
            users["chkSecurity"].SetChecked();
            users["btnOK"].Click();
        });
        // The edit is to come after the switch and before anything that the switch leads to.
        const rig::FrameFilter switchOn{.function = rig::WriteRegister, .address = rig::at::PasswordsEnabled};
        site.remote.Inject(
            {.kind = rig::Fault::Late, .value = 2000, .function = switchOn.function, .address = switchOn.address});
        site.Open(ScreenKind::System)["btnAccounts"].Click();
        site.remote.WaitForFrames(1, switchOn);
        site.unit->Map()[reg::VoiceReps].SetInteger(9);
        ASSERT_EQ(site.remote.Byte(rig::at::PasswordsEnabled), 1);
    }

    /// Each try of a logon writes the user name once.
    int Logons() { return site.remote.CountFrames({.function = rig::WriteRegisters, .address = rig::at::UserName}); }

    TScreenFixture site;
    const int voiceReps = RegisterLayout()[reg::VoiceReps].address;
};

TEST_F(AcceptanceSecuritySwitch, TheOperatorLogsOnAndTheRefusedEditIsSent)
{
    site.dialogs.logons.push_back({"ann", "secret"});
    SwitchOnAndEdit();

    ASSERT_TRUE(
        WaitFor([&] { return site.dialogs.logons.empty() && !site.unit->Map()[reg::VoiceReps].WritePending(); }));
    EXPECT_EQ(site.Integer(reg::VoiceReps), 9);
    EXPECT_EQ(site.unit->AccessCode(), Access::Administrator);
    EXPECT_EQ(site.unit->UserNumber(), 3);
    EXPECT_TRUE(site.unit->ReadAndWait(reg::UnitName));
    // The port's own try with the old, empty logon, and the operator's.
    EXPECT_EQ(Logons(), 2);
    EXPECT_THAT(site.BoxTexts(), testing::IsEmpty());
}

TEST_F(AcceptanceSecuritySwitch, AnOperatorWhoDoesNotLogOnIsToldWhatWasNotSent)
{
    SwitchOnAndEdit();

    ASSERT_TRUE(WaitFor([&] { return !site.BoxTexts().isEmpty(); }));
    EXPECT_THAT(site.BoxTexts(), testing::ElementsAre("'Pump 1' refuses every request until a user logs on. 1 "
                                                      "updates were not sent: they stay pending."));
    EXPECT_TRUE(site.unit->Map()[reg::VoiceReps].WritePending());
    // The unit refuses the alarm check, which goes on at its pace, but nothing tries to log on any more.
    const rig::FrameFilter edits{.function = rig::WriteRegister, .address = voiceReps};
    const int refusals = site.remote.CountFrames(edits);
    const int logons = Logons();
    const rig::FrameFilter alarmCheck{.address = RegisterLayout()[reg::AlarmsExist].address};
    site.remote.WaitForFrames(site.remote.CountFrames(alarmCheck) + 2, alarmCheck);
    EXPECT_EQ(Logons(), logons);
    EXPECT_EQ(site.remote.CountFrames(edits), refusals);
}

} // namespace
} // namespace telvo::test
