#pragma once

#include "tests/rig/unit/model/unit_clock.h"

#include <QByteArray>

#include <optional>

namespace telvo::rig {

enum class EventCode {
    StartUp = 1,
    AlarmDetected = 7,
    Acknowledged = 12,
    AlarmCleared = 32,
    AlarmLow = 34,
    AlarmHigh = 35
};

/// The last 1000 events, the oldest first.
class TEventLog {
public:
    explicit TEventLog(TUnitClock& clock) : FClock(clock) {}

    void Append(EventCode code, int subCode = 0);
    void AppendEntries(const QByteArray& entries);
    void Clear() { FEntries.clear(); }
    /// Nothing when the record is not this log's.
    std::optional<QByteArray> Read(int file, int record, int size) const;

private:
    TUnitClock& FClock;
    QByteArray FEntries;
};

} // namespace telvo::rig
