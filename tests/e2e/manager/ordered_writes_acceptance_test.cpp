#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

#include <tuple>
#include <utility>
#include <vector>

namespace telvo::test {
namespace {

using testing::ElementsAreArray;

/// Names the registers of the unit's memory, by address.
using Fields = std::vector<std::pair<int, const char*>>;

/// The fields that writes reached the unit for since the last call, in the order of the line, once `count` have.
QStringList WrittenFields(rig::TSimulatedUnit& unit, const Fields& fields, qsizetype count)
{
    QStringList written;
    std::ignore = WaitFor([&] {
        written.clear();
        for (const rig::Frame& frame : unit.Frames()) {
            for (const auto& [address, field] : fields) {
                if (frame.Function() != rig::ReadRegisters && frame.Address() == address)
                    written << field;
            }
        }
        return written.size() >= count;
    });
    unit.ClearFrames();
    return written;
}

/// The six fields of account 3, once all have been written.
QStringList WrittenFields(rig::TSimulatedUnit& unit)
{
    const rig::at::User user(3);
    return WrittenFields(unit,
                         {{user.name, "name"},
                          {user.password, "password"},
                          {user.level, "level"},
                          {user.lastLogin, "last login"},
                          {user.loginCount, "login count"},
                          {user.loginCount + 2, "save password"}},
                         6);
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
    const TControl users = manager.OpenUserAccounts("Unit 1");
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

// Cancel on the calling zones puts back what changed in the order of the registers: the day's bounds, then the periods.
TEST(AcceptanceCallingZones, CancelPutsThemBackInTheirOrderOnTheLine)
{
    constexpr int DayStart = 0x0600;
    constexpr int DayEnd = 0x0602;
    constexpr int MorningPeriods = 0x0604;
    TSite site;
    site.unit.SetWord(DayStart, 0);
    site.unit.SetWord(DayEnd, 17);
    site.unit.SetWord(MorningPeriods, 0xFC00);
    TManagerProgram manager;
    manager.Connect("Unit 1");
    manager["frmTelvoMain"]["btnDestinations"].Click();
    const TControl destinations = manager["frmTelvoDest"];
    destinations["btnZoneEdit"].Click();
    const TControl zones = manager["Edit Calling Zones for *"];
    zones["DayTerminator"].Drag({50, 1}, {50, 1 + 6 * 12});
    zones["NightTerminator"].Drag({50, 1}, {50, 110});
    zones["pnlFridayMorning"].Click();
    ASSERT_TRUE(WaitFor([&] {
        return site.unit.Word(DayStart) == 6 && site.unit.Word(DayEnd) == 23 &&
               site.unit.Word(MorningPeriods) != 0xFC00;
    }));
    site.unit.ClearFrames();

    zones["btnCancel"].Click();
    EXPECT_THAT(
        WrittenFields(site.unit, {{DayStart, "day start"}, {DayEnd, "day end"}, {MorningPeriods, "morning"}}, 3),
        ElementsAreArray({"day start", "day end", "morning"}));
    EXPECT_EQ(site.unit.Word(MorningPeriods), 0xFC00);
    destinations["btnOK"].Click();
    EXPECT_EQ(manager.Exit(), 0);
}

/// Long enough for whatever was left of the first force to go, polls queued after it are answered; the unit and the
/// client have kept the last force, 3.
void ExpectTheLastForceKept(TSite& site, TClientProgram& client, const rig::at::Point& output)
{
    const rig::FrameFilter polls{.function = rig::ReadRegisters, .address = output.value};
    const int polled = site.unit.CountFrames(polls);
    site.unit.WaitForFrames(polled + 4, polls);
    EXPECT_EQ(site.unit.Float(output.value), 3);
    client.WaitForReading("O,0,0", "3 1");
}

// Full duplex: the unit carries out a force and every reply to it is lost, so the write is still in flight, tried
// again and again, when the next force of the output comes. The older one must not reach the unit after the newer.
TEST(AcceptanceOverwrittenForce, AForceWhoseRepliesWereLostDoesNotUndoTheNextOne)
{
    constexpr int Output = 16;
    const rig::at::Point output(Output);
    manager::TPortSettings port;
    port.packetTimeout = std::chrono::milliseconds(100);
    port.retryTimeout = std::chrono::milliseconds(200);
    // Its many tries keep the first force in flight for seconds after its second transmission, so that the next force
    // comes while it is there however slow the machine.
    port.packetRetries = 8;
    TSite site(port);
    site.unit.Measure(Output, 1);
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    client.Subscribe("O,0,0");
    client.WaitForReading("O,0,0", "1 0");

    const rig::FrameFilter writes{.function = rig::WriteRegisters, .address = output.value};
    site.unit.Inject({.kind = rig::Fault::LoseReply,
                      .count = port.packetRetries + 1,
                      .function = writes.function,
                      .address = writes.address});
    client.Do("force", "O,0,0 2");
    // Its reply lost, the write is tried again: the next force comes while it is in flight.
    site.unit.WaitForFrames(2, writes);
    client.Do("force", "O,0,0 3");
    ASSERT_TRUE(WaitFor([&] { return site.unit.Float(output.value) == 3; }));
    client.WaitForReading("O,0,0", "3 1");

    ExpectTheLastForceKept(site, client, output);
    EXPECT_EQ(manager.Exit(), 0);
}

// Full duplex: the echo of a force comes a second late, after the force has been tried again, and the next force
// misses the unit. A function-16 echo names only the address and the count, so it would pass for the next force's
// own answer had the next one gone out in its time: that force must still reach the unit, and the clients end with it.
// It guards against taking a late echo for the next write's answer: it fails where a new write takes the place of one
// in flight, but not where the write in flight only makes way once its tries are spent, for then the echo lands within
// one of its own tries.
TEST(AcceptanceOverwrittenForce, ALateEchoOfAForceIsNotTakenForTheNextOnesAnswer)
{
    constexpr int Output = 16;
    const rig::at::Point output(Output);
    const rig::FrameFilter writes{.function = rig::WriteRegisters, .address = output.value};
    struct Case {
        const char* what;
        bool refused;
    };
    for (const Case& each : {Case{"the next is lost", false}, Case{"the next is refused, the logon dropped", true}}) {
        SCOPED_TRACE(each.what);
        manager::TPortSettings port;
        port.packetTimeout = std::chrono::milliseconds(300);
        port.retryTimeout = std::chrono::milliseconds(100);
        port.packetRetries = 2;
        TSite site(port);
        site.unit.AddUser(0, "ann", "secret", 4);
        site.unit.AcceptBlankUser(4);
        site.unit.Measure(Output, 1);
        TManagerProgram manager;
        TClientProgram client(site.row.number);
        client.Subscribe("O,0,0");
        client.WaitForReading("O,0,0", "1 0");

        site.unit.Inject({.kind = rig::Fault::Late, .function = writes.function, .address = writes.address});
        client.Do("force", "O,0,0 2");
        site.unit.WaitForFrames(1, writes);
        if (each.refused)
            site.unit.DropLogonAt(output.value);
        else
            site.unit.Inject(
                {.kind = rig::Fault::Drop, .count = 2, .function = writes.function, .address = writes.address});
        client.Do("force", "O,0,0 3");
        EXPECT_TRUE(WaitFor([&] { return site.unit.Float(output.value) == 3; }));

        ExpectTheLastForceKept(site, client, output);
        EXPECT_EQ(manager.Exit(), 0);
    }
}

} // namespace
} // namespace telvo::test
