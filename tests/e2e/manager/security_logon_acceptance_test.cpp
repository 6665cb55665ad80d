#include "tests/manager/fixtures/program/manager_program.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

// The real manager, connected to a unit with passwords off, where the operator switches security on.
TEST(AcceptanceSecurityLogon, TheOperatorIsAskedToLogOnAndTheLineCarriesNoLoopOfLogons)
{
    TSite site;
    TManagerProgram manager;
    const TControl users = manager.OpenUserAccounts("Unit 1");
    users["lstUsers"].Pick("3: <unused>");
    users["btnEdit"].Click();
    const TControl edit = manager["Edit Information for User 3"];
    edit["txtUsername"].SetText("ann");
    edit["txtPassword"].SetText("secret");
    edit["txtRetype"].SetText("secret");
    edit["cboLevel"].Pick("Administrator");
    edit["btnOK"].Click();
    users["lblUsed"].WaitForText("1 of 64 used.");
    users["chkSecurity"].SetChecked();
    users["btnOK"].Click();

    const TControl logon = manager["Unit Logon"];
    logon.Screenshot("logon-after-security");
    logon["txtUsername"].SetText("ann");
    logon["txtPW"].SetText("secret\n");
    EXPECT_TRUE(WaitFor([&] { return site.unit.AccessLevel() == 4; }));
    logon.WaitUntilGone();
    TManagerProgram::WaitForLog("Logged on to 'Unit 1' again.");
    // The port's one try with the old, empty logon, and the operator's.
    EXPECT_EQ(site.unit.CountFrames({.function = rig::WriteRegisters, .address = rig::at::UserName}), 2);
    const int reads = site.unit.CountFrames({.function = rig::ReadRegisters});
    site.unit.WaitForFrames(reads + 1, {.function = rig::ReadRegisters});
    EXPECT_FALSE(site.unit.Frames().back().WasRefused());
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
