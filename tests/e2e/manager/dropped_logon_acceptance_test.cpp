#include "tests/manager/fixtures/program/manager_program.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Two forces of one output in a row, one of which reaches the unit just as it drops its logon. Whichever is refused,
// and wherever the unit drops it, the clients end with what the unit holds. Each force has reached the unit before the
// next is given: this guards the road of a refused edit that the new logon sends again, not the order of two writes
// on the line at once (AcceptanceOverwrittenForce has those).
TEST(AcceptanceDroppedLogon, AForceRefusedAfterAnotherLeavesTheClientsWithTheUnitsValue)
{
    constexpr int Output = 16;
    const rig::at::Point output(Output);
    struct Case {
        const char* what;
        int dropAt;
        bool dropOnFirst;
    };
    const Case cases[] = {
        {"the second, at its status", output.forcedStatus, false},
        {"the second, at its value", output.value, false},
        {"the first, at its status", output.forcedStatus, true},
        {"the first, at its value", output.value, true},
    };

    TSite site;
    site.unit.AddUser(0, "ann", "secret", 4);
    site.unit.AcceptBlankUser(4);
    site.unit.Measure(Output, 1);
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    client.Subscribe("O,0,0");
    client.WaitForReading("O,0,0", "1 0");
    const auto reading = [&] { return client.Ask("read " + QString::number(site.row.number) + " O,0,0"); };

    float value = 1;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        site.unit.ClearFrames();
        for (const bool dropping : {each.dropOnFirst, !each.dropOnFirst}) {
            value += 1;
            if (dropping)
                site.unit.DropLogonAt(each.dropAt);
            client.Do("force", "O,0,0 " + QString::number(value));
            ASSERT_TRUE(WaitFor([&] { return site.unit.Float(output.value) == value; }));
        }
        const QString expected = QString::number(value) + " 1";
        EXPECT_TRUE(WaitFor([&] { return reading() == expected; })) << reading().toStdString();
        const std::vector<rig::Frame> dropped = site.unit.Frames({.address = each.dropAt});
        EXPECT_TRUE(std::ranges::any_of(dropped, &rig::Frame::WasRefused));
    }
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
