#pragma once

#include "platform/core/clock.h"
#include "platform/core/date_time.h"

#include <chrono>

namespace telvo {

/// Replaces the process's clock for as long as it lives. Make it before whatever waits on it.
///
/// It stands still until it is advanced or given a speed. Sleepers, deadline waits and timers of every
/// thread notice a change within a few real milliseconds, so wait for what they do as for any condition.
class TestClock {
public:
    explicit TestClock(DateTime wallTime = DateTime(2024, 3, 5, 12, 0, 0));
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    /// Sets the date and time as an operator would: waits and timers are not affected.
    void SetWallTime(DateTime wallTime);
    /// Lets `span` pass in one leap. A periodic timer fires once for it.
    void Advance(std::chrono::milliseconds span);
    /// From now on runs `speed` times as fast as real time; 0 stops it.
    void SetSpeed(double speed);
};

} // namespace telvo
