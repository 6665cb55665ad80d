#pragma once

#include "manager/link/lines/lines.h"
#include "platform/serial/device_line.h"

namespace telvo::manager {

/// One port's equipment. Private to this library.
struct TLines::Line {
    TDeviceLine device;
    TModbusPort port{device};
    TModem modem{device};
    bool running = false;
    /// Its thread did not end when told to.
    bool stuck = false;
    int incomingCalls = 0;
    int connectSpeed = 0;
    /// The modem's last call had a carrier when it connected.
    bool carrierAtConnect = false;
};

} // namespace telvo::manager
