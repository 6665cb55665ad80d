#pragma once

#include "tests/rig/unit/model/fault.h"
#include "tests/rig/unit/model/mail_call.h"
#include "tests/rig/unit/model/unit.h"
#include "tests/rig/unit/program/wire.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace telvo::rig {

/// The units on one line: hands each request to its unit, lets faults strike, and keeps the frame log.
class TStation {
public:
    explicit TStation(TPseudoTerminal::Wiring wiring) : wire(wiring) {}

    /// To be called when the wire's descriptor is readable.
    void Receive(Instant now);
    /// Does what is due, and says when there is more to do.
    Instant Serve(Instant now);

    /// What the frames' times count from.
    Instant StartTime() const { return FStart; }

    void Inject(const Fault& fault) { FFaults.push_back({fault}); }
    void ClearFaults() { FFaults.clear(); }
    /// The requests that a fault struck since the start, by kind, in the order of `Fault::Kind`.
    const std::array<int, FaultNames.size()>& Struck() const { return FStruck; }

    TWire wire;
    std::deque<TUnitModel> units;
    /// The oldest go when it grows very long.
    std::deque<Frame> frames;
    /// Has the line, in place of the units, until its call is done.
    std::optional<TMailCaller> mailCaller;
    bool silent = false;
    /// Also prints each frame to standard error.
    bool tracing = false;
    /// The world around the units.
    std::function<void(std::chrono::milliseconds elapsed)> onTick;

private:
    struct ArmedFault {
        Fault fault;
        int matches = 0;
    };

    void Handle(const QByteArray& request, Instant now);
    std::optional<Fault> Strike(const Frame& request);

    const Instant FStart = std::chrono::steady_clock::now();
    Instant FLastTick = FStart;
    Instant FLastInput;
    QByteArray FInput;
    int FBurst = 0;
    /// A reply that waits for the next request.
    QByteArray FHeld;
    std::chrono::milliseconds FHeldFor{0};
    std::vector<ArmedFault> FFaults;
    std::array<int, FaultNames.size()> FStruck{};
};

} // namespace telvo::rig
