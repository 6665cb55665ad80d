#pragma once

#include "tests/rig/unit/model/unit.h"

#include <chrono>

namespace telvo::rig {

/// The demonstration: a wet well that fills, two pumps that take turns to empty it, and a storm every few minutes that
/// they cannot keep up with. Forcing a pump's relay has its effect on the level.
class TPumpStation {
public:
    /// Programs the unit, and runs it for an hour that has passed, to fill its logs.
    explicit TPumpStation(TUnitModel& unit);

    void Tick(std::chrono::milliseconds elapsed);

private:
    void Program();
    void ControlPumps();

    TUnitModel& FUnit;
    double FSeconds = 0;
    double FLevel = 6;
    int FLeadPump = 0;
    bool FPumping = false;
    bool FAssisting = false;
};

} // namespace telvo::rig
