#include "platform/core/bytes.h"
#include "platform/serial/device_line.h"
#include "tests/manager/fixtures/port/running_port.h"
#include "tests/rig/stock_slave/stock_slave.h"
#include "tests/rig/unit/handle/simulated_unit.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>
#include <numeric>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

TEST(StockSlave, IsReadWrittenAndIdentifiedInBothModes)
{
    for (const bool fullDuplex : {false, true}) {
        rig::TPseudoTerminal terminal;
        terminal.InstallAs(1);
        const rig::TStockSlave slave(terminal, 17);
        TDeviceLine line;
        test::TRunningPort port(line, {.packetTimeout = 20s, .asynchronous = fullDuplex, .burstRate = 250});
        const POnlineUnit unit = port.AddUnit(17);
        TTelvoMap& map = unit->Map();
        map[reg::OnlineTimeout].SetInteger(600);
        map[reg::RunDiagnostic].SetInteger(170);
        map[reg::UnitName].SetString("Pump");
        map[reg::DataLogInterval].QueueRead();
        map[reg::SlaveAddress].QueueBackgroundRead();
        port.Attach(unit);

        ASSERT_TRUE(test::WaitFor([&] { return map[reg::SlaveAddress].ReadOnce(); }));
        EXPECT_EQ(map[reg::SlaveAddress].AsInteger(), 0x08);
        EXPECT_EQ(map[reg::DataLogInterval].AsInteger(), 0x0200'0201);
        EXPECT_EQ(map.PendingWriteCount(), 0);
        EXPECT_EQ(slave.Word(0x0118), 600);
        EXPECT_EQ(slave.Word(0x083A), 0xAA00);
        EXPECT_EQ(slave.Word(0x0813), WordOf('m', 'p'));
        port.Command({TM_REPORT_SLAVE_ID, 17}, &NamedEvents::UnitIdCompleted);
        EXPECT_EQ(port->LastSlaveId().slave, 17);
    }
}

TEST(SimulatedUnit, BurstsThatLoseEveryFiftiethRequestLeaveTheRegistersEqualToItsMemory)
{
    constexpr int First = reg::Users.first;
    constexpr int Last = First + 119;
    rig::TSimulatedUnit simulated;
    QByteArray pattern(1024, 0);
    std::iota(pattern.begin(), pattern.end(), 1);
    simulated.SetBytes(RegisterLayout()[First].address, pattern);
    simulated.Inject({.kind = rig::Fault::Drop, .skip = 5, .every = 50, .count = rig::Fault::Always});

    TDeviceLine line;
    test::TRunningPort port(line, {.retryTimeout = 100ms, .burstRate = 250});
    const POnlineUnit unit = port.AddUnit(1);
    for (int index = First; index <= Last; ++index)
        unit->Map()[index].QueueRead();
    port.Attach(unit);

    ASSERT_TRUE(test::WaitFor([&] { return !unit->Map()[Last].ReadQueued(); }));
    EXPECT_GT(simulated.CountFrames(), Last - First + 1);
    for (int index = First; index <= Last; ++index) {
        const TRegClass& field = unit->Map()[index];
        const QByteArray held = simulated.Bytes(field.Address(), field.Length());
        EXPECT_EQ(field.GetBytes(), Bytes(held.begin(), held.end())) << field.Name().toStdString();
    }
}

} // namespace
} // namespace telvo::manager
