#pragma once

#include "tests/rig/line/pseudo_terminal.h"

#include <cstdint>
#include <memory>
#include <modbus/modbus.h>
#include <mutex>
#include <thread>

namespace telvo::rig {

using PModbusContext = std::unique_ptr<modbus_t, decltype(&modbus_free)>;

/// A libmodbus slave at the far end of a line: a peer that shares nothing with the product. Unlike a unit's, its
/// addresses count words. Each word starts out as its own address.
class TStockSlave {
public:
    TStockSlave(const TPseudoTerminal& terminal, int slaveAddress);

    std::uint16_t Word(int address) const;

private:
    void Serve(const std::stop_token& stop);

    const TPseudoTerminal& FTerminal;
    PModbusContext FContext;
    mutable std::mutex FMutex;
    std::unique_ptr<modbus_mapping_t, decltype(&modbus_mapping_free)> FMemory;
    std::jthread FThread;
};

} // namespace telvo::rig
