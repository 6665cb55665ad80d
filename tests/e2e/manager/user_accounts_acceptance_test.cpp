#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <tuple>

namespace telvo::test {
namespace {

using testing::ElementsAreArray;

/// The fields of account 3 that writes reached the unit for since the last call, in the order of the line, once all
/// six have.
QStringList WrittenFields(rig::TSimulatedUnit& unit)
{
    const rig::at::User user(3);
    const std::pair<int, const char*> fields[] = {{user.name, "name"},
                                                  {user.password, "password"},
                                                  {user.level, "level"},
                                                  {user.lastLogin, "last login"},
                                                  {user.loginCount, "login count"},
                                                  {user.loginCount + 2, "save password"}};
    QStringList written;
    std::ignore = WaitFor([&] {
        written.clear();
        for (const rig::Frame& frame : unit.Frames()) {
            for (const auto& [address, field] : fields) {
                if (frame.Function() != rig::ReadRegisters && frame.Address() == address)
                    written << field;
            }
        }
        return written.size() >= 6;
    });
    unit.ClearFrames();
    return written;
}

// An account's registers go out name, password, last login and login count first; an edit ends with save password and
// then the level, a deletion with the level and then save password.
TEST(AcceptanceUserAccounts, AreWrittenInTheirOrderOnTheLine)
{
    TSite site;
    // With passwords off, so that the manager needs no logon.
    const rig::at::User ann(3);
    site.unit.SetText(ann.name, rig::at::LogonTextSize, "ann");
    site.unit.SetWord(ann.level, 2);
    site.unit.SetWord(ann.loginCount, 5);
    TManagerProgram manager;
    manager.Connect("Unit 1");
    manager["frmTelvoMain"]["btnSystem"].Click();
    manager["frmTelvoSystem"]["btnAccounts"].Click();
    const TControl users = manager["User Accounts"];
    users["lstUsers"].Pick("3: ann");
    site.unit.ClearFrames();

    users["btnEdit"].Click();
    const TControl edit = manager["Edit Information for User 3"];
    edit["txtUsername"].SetText("bea");
    edit["btnOK"].Click();
    EXPECT_THAT(WrittenFields(site.unit),
                ElementsAreArray({"name", "password", "last login", "login count", "save password", "level"}));

    manager.Answer("Are you sure you want to delete user 3, bea?", "Yes");
    users["lstUsers"].Pick("3: bea");
    users["btnDelete"].Click();
    users["lblUsed"].WaitForText("0 of 64 used.");
    EXPECT_THAT(WrittenFields(site.unit),
                ElementsAreArray({"name", "password", "last login", "login count", "level", "save password"}));
    users["btnOK"].Click();
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
