#pragma once

#include "tests/rig/processor/processor.h"
#include "tests/rig/unit/model/alarms.h"
#include "tests/rig/unit/model/memory.h"
#include "tests/rig/unit/model/points.h"

#include <chrono>
#include <memory>

namespace telvo::rig {

/// Runs a load image on the emulated processor, over the unit's registers.
class TLadderProgram {
public:
    /// What a timer counts.
    static constexpr std::chrono::milliseconds TimerStep{100};

    TLadderProgram(TUnitMemory& memory, TPoints& points, TAlarms& alarms);

    /// An empty image erases the program.
    void Load(const QByteArray& image);
    void OnWritten(const Written& written);
    /// Does nothing unless the program runs.
    void Scan();
    /// Lets the timers count, and scans.
    void Tick(std::chrono::milliseconds elapsed);
    QByteArray Fault() const { return FFault; }

private:
    bool IsRunning() const;
    void StepTimers();
    void CopyIn();
    void CopyOut();

    TUnitMemory& FMemory;
    TPoints& FPoints;
    TAlarms& FAlarms;
    std::unique_ptr<TProcessor> FProcessor;
    TDataMemory FData;
    QByteArray FFault;
    std::chrono::milliseconds FUncounted{0};
};

} // namespace telvo::rig
