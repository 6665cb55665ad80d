#include "tests/manager/fixtures/program/manager_program.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

// The real manager, logged on to a unit that then drops the logon; an edit is refused, and the port's own new logon
// takes.
TEST(AcceptanceDroppedLogon, TheEditThatWasRefusedIsSentOnceTheNewLogonTakes)
{
    TSite site;
    // Passwords on, and a client's unattended logon, which has no user name, let in.
    site.unit.AddUser(0, "ann", "secret", 4);
    site.unit.AcceptBlankUser(4);
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    client.Subscribe("C,0,0");
    site.unit.SetFloat(rig::at::CVariable(0), 1);
    client.WaitForReading("C,0,0", "1 0");

    site.unit.DropLogonAt(rig::at::CVariable(1));
    client.Do("force", "C,1,0 7");
    EXPECT_TRUE(WaitFor([&] { return site.unit.Float(rig::at::CVariable(1)) == 7; }));
    const std::vector<rig::Frame> writes =
        site.unit.Frames({.function = rig::WriteRegisters, .address = rig::at::CVariable(1)});
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_TRUE(writes.front().WasRefused());
    EXPECT_FALSE(writes.back().WasRefused());
    EXPECT_EQ(site.unit.AccessLevel(), 4);
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
