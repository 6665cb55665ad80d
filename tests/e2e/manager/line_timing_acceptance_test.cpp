#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using namespace std::chrono_literals;

// The unit answers reads of C,0,0 late, as the next read leaves, which is of C,1,0, as long: a reply is known by its
// timing, for Modbus RTU has no transaction number. The port gives a read one try, so the next read is another's.
void HoldRepliesOfTheFirstPoint(rig::TSimulatedUnit& unit, TClientProgram& client)
{
    unit.SetFloat(rig::at::CVariable(0), 5);
    unit.SetFloat(rig::at::CVariable(1), 50);
    client.Subscribe("C,0,0 C,1,0");
    client.WaitForReading("C,1,0", "50 0");

    unit.Inject(
        {.kind = rig::Fault::Hold, .count = 4, .function = rig::ReadRegisters, .address = rig::at::CVariable(0)});
    ASSERT_TRUE(WaitFor([&] { return unit.Struck()[rig::Fault::Hold] == 4; }));
    unit.SetFloat(rig::at::CVariable(1), 60);
    client.WaitForReading("C,1,0", "60 0");
    client.WaitForReading("C,0,0", "5 0");
    const QString events = client.Ask("events");
    EXPECT_THAT(events.toStdString(), testing::Not(testing::HasSubstr("C,1,0 5 ")));
}

TEST(AcceptanceManagerLine, AReplyThatComesAsTheNextReadLeavesNeverReachesAClientOfThatPoint)
{
    TSite site({.packetRetries = 0});
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    HoldRepliesOfTheFirstPoint(site.unit, client);
    EXPECT_EQ(manager.Exit(), 0);
}

// The same through an adapter that holds what it receives for its latency timer, longer than the reply takes on the
// wire: it hands the late reply over alone after the next read has left, where no timing can tell it.
TEST(AcceptanceManagerLine, AReplyHandedOverLateByAnAdapterNeverReachesAClientOfTheNextPoint)
{
    TSite site({.packetRetries = 0});
    site.unit.SetLatency(16ms);
    // The real answer comes in a block of its own.
    site.unit.Inject({.kind = rig::Fault::Late,
                      .value = 40,
                      .count = rig::Fault::Always,
                      .function = rig::ReadRegisters,
                      .address = rig::at::CVariable(1)});
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    HoldRepliesOfTheFirstPoint(site.unit, client);
    EXPECT_EQ(manager.Exit(), 0);
}

// The same on a call, whose modem passes the bytes on in blocks of its own, the real answer in one of its own.
TEST(AcceptanceManagerLine, AReplyThatComesAsTheNextReadLeavesOnACallNeverReachesAClientOfThatPoint)
{
    rig::TSimulatedUnit unit({.com = 0});
    rig::TSimulatedModem modem(1);
    modem.SetLatency(20ms);
    unit.Inject({.kind = rig::Fault::Late,
                 .value = 40,
                 .count = rig::Fault::Always,
                 .function = rig::ReadRegisters,
                 .address = rig::at::CVariable(1)});
    modem.AddNumber("5551234", unit.Path());
    EnablePort({.type = manager::PortType::PhoneModem, .packetRetries = 0, .asynchronous = false});
    const UnitRow row = EnterUnit({"Unit 1", "555-1234", AnyModemPort, 1});
    TManagerProgram manager({.environment = rig::LineShimEnvironment()});
    TClientProgram client(row.number);
    HoldRepliesOfTheFirstPoint(unit, client);
    EXPECT_EQ(manager.Exit(), 0);
}

// Full duplex, the serial port's default, on a Multi line with the time-outs at which the fault was seen.
TEST(AcceptanceManagerLine, AUnitThatFallsSilentOnAFullDuplexMultiLineLeavesItsNeighbourServed)
{
    TSite site(
        {.multi = true, .packetTimeout = 300ms, .packetRetries = 2, .retryTimeout = 700ms, .asynchronous = true});
    rig::TUnitHandle neighbour = site.unit.AddUnit(3);
    neighbour.SetText(rig::at::UnitName, rig::at::NameSize, "Unit 3");
    const UnitRow neighbourRow = EnterUnit({"Unit 3", {}, 0, 3});
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    TClientProgram neighbourClient(neighbourRow.number);
    neighbourClient.Subscribe("C,0,0");
    client.Subscribe("C,0,0");
    site.unit.SetFloat(rig::at::CVariable(0), 1);
    client.WaitForReading("C,0,0", "1 0");

    site.unit.Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .slave = 3});
    for (const int value : {2, 3, 4}) {
        site.unit.SetFloat(rig::at::CVariable(0), static_cast<float>(value));
        client.WaitForReading("C,0,0", QString("%1 0").arg(value));
    }

    // And it comes back.
    site.unit.ClearFaults();
    neighbour.SetFloat(rig::at::CVariable(0), 7);
    neighbourClient.WaitForReading("C,0,0", "7 0");
    EXPECT_EQ(manager.Exit(), 0);
}

// The radio modem echoes each frame, and the port empties its buffers after sending, without keying the radio. The
// flush must come between the echo and the reply: a slow line gives a loaded machine room for it.
TEST(AcceptanceManagerLine, AUnitBehindAnUnkeyedRadioThatEchoesConnectsAndIsRead)
{
    TSite site({.type = manager::PortType::RadioModem, .baudRate = 2400, .radioFlush = true});
    site.unit.Inject({.kind = rig::Fault::Echo, .count = rig::Fault::Always});
    site.unit.SetFloat(rig::at::CVariable(0), 4);
    TManagerProgram manager;
    TClientProgram client(site.row.number);
    client.Subscribe("C,0,0");
    client.WaitForReading("C,0,0", "4 0");
    EXPECT_FALSE(TManagerProgram::Log().contains("Failed to get unit id from port"));
    EXPECT_EQ(manager.Exit(), 0);
}

} // namespace
} // namespace telvo::test
