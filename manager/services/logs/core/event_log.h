#pragma once

// The event log as a unit sends it: entries of a big-endian time stamp, a code and a sub code. Four entries together
// may be one event, whose two values are little-endian.

#include "common/schemas/event_schema.h"
#include "manager/link/registers/register_map.h"

#include <QByteArray>

namespace telvo::manager {

inline constexpr int EventEntrySize = 6;
inline constexpr int EventLogSize = 1000 * EventEntrySize;

namespace event_code {
inline constexpr int None = 0;
inline constexpr int Alarm = 7;
inline constexpr int AlarmAfterReset = 29;
inline constexpr int AlarmLow = 34;
inline constexpr int AlarmHigh = 35;
} // namespace event_code

bool IsAlarmDetection(int code);

struct DecodedEvent {
    /// An unused entry has `event_code::None`.
    EventRow row;
    /// How many entries lie before it.
    qsizetype entry = 0;
};

/// Names of alarms, users, destinations and points come from `map`. A group that the block cuts short is left out.
std::vector<DecodedEvent> DecodeEventLog(const QByteArray& block, const TTelvoMap& map);

} // namespace telvo::manager
