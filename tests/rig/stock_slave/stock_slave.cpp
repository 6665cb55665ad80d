#include "tests/rig/stock_slave/stock_slave.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <thread>

namespace telvo::rig {
namespace {

constexpr int WordCount = 0x10000;
constexpr int StopCheckMicroseconds = 50'000;

/// Of the silence that ends a frame, rounded up to whole characters.
constexpr int SilentBytes = 4;

/// The most bytes that a reply to the request can hold.
int LongestReply(std::uint8_t function, std::uint8_t countHigh, std::uint8_t countLow)
{
    constexpr int ReadRegisters = 3;
    constexpr int ReadInputs = 4;
    constexpr int ReportSlaveId = 17;
    constexpr int EchoSize = 8;
    if (function == ReadRegisters || function == ReadInputs)
        return 5 + 2 * (countHigh * 256 + countLow);
    return function == ReportSlaveId ? MODBUS_RTU_MAX_ADU_LENGTH : EchoSize;
}

} // namespace

TStockSlave::TStockSlave(const TPseudoTerminal& terminal, int slaveAddress)
    : FTerminal(terminal),
      FContext(modbus_new_rtu("unused", 38400, 'N', 8, 1), modbus_free),
      FMemory(modbus_mapping_new(0, 0, WordCount, 0), modbus_mapping_free)
{
    std::iota(FMemory->tab_registers, FMemory->tab_registers + WordCount, 0);
    modbus_set_slave(FContext.get(), slaveAddress);
    modbus_set_socket(FContext.get(), terminal.Descriptor());
    modbus_set_indication_timeout(FContext.get(), 0, StopCheckMicroseconds);
    FThread = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
}

std::uint16_t TStockSlave::Word(int address) const
{
    const std::scoped_lock lock(FMutex);
    return FMemory->tab_registers[address];
}

void TStockSlave::Serve(const std::stop_token& stop)
{
    std::array<std::uint8_t, MODBUS_RTU_MAX_ADU_LENGTH> request{};
    while (!stop.stop_requested()) {
        if (const int size = modbus_receive(FContext.get(), request.data()); size > 0) {
            // As on a wire: the request has not all arrived before it has had the time to, at the master's speed,
            // and the reply, which goes in one write after the silence that ends a frame, has not either before its
            // own bytes have had their time.
            constexpr int BitsPerByte = 10;
            std::this_thread::sleep_for(std::chrono::nanoseconds(std::chrono::seconds(1)) *
                                        (size + SilentBytes + LongestReply(request[1], request[4], request[5])) *
                                        BitsPerByte / std::max(FTerminal.Settings().baudRate, 1));
            const std::scoped_lock lock(FMutex);
            modbus_reply(FContext.get(), request.data(), size, FMemory.get());
        }
    }
}

} // namespace telvo::rig
