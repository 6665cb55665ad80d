#pragma once

#include "tests/rig/unit/model/addresses.h"
#include "tests/rig/unit/model/event_log.h"
#include "tests/rig/unit/model/memory.h"

namespace telvo::rig {

/// An alarm is gone once its condition has ended and it has been acknowledged. Between the two it is `Outstanding`
/// when the condition ended first, and `Cleared` when the acknowledgment came first.
class TAlarms {
public:
    TAlarms(TUnitMemory& memory, TEventLog& events) : FMemory(memory), FEvents(events) {}

    void SetCondition(int alarm, AlarmStatus status);
    void Acknowledge(int alarm);
    void Set(int alarm, AlarmState state, AlarmStatus status);
    /// Keeps "Alarms Exist" true to the bitmap, whichever of them was changed.
    void Summarise();

    void Monitor(bool on) { FMonitoring = on; }
    void Tick();

private:
    AlarmState StateOf(int alarm) const;
    AlarmStatus StatusOf(int alarm) const;
    bool AwaitsAcknowledgment(int alarm) const;
    AlarmStatus Evaluate(const at::Alarm& where) const;

    TUnitMemory& FMemory;
    TEventLog& FEvents;
    bool FMonitoring = false;
};

} // namespace telvo::rig
