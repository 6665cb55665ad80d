#pragma once

#include "tests/rig/unit/model/memory.h"

#include <chrono>

namespace telvo::rig {

/// The real-time clock, in seconds since 1998, and the calendar registers that follow it.
class TUnitClock {
public:
    explicit TUnitClock(TUnitMemory& memory) : FMemory(memory) {}

    std::uint32_t Now() const;
    void Set(std::uint32_t seconds);
    void SetToLocalTime();
    void Run(bool on) { FRunning = on; }
    bool IsRunning() const { return FRunning; }
    void Tick(std::chrono::milliseconds elapsed);
    /// The time for an event. A clock that stands moves on by a second, since events of one time count as one.
    std::uint32_t Stamp();

private:
    TUnitMemory& FMemory;
    bool FRunning = false;
    std::chrono::milliseconds FFraction{0};
};

} // namespace telvo::rig
