#pragma once

#include "manager/link/session/online_unit.h"
#include "platform/core/date_time.h"

namespace telvo::manager {

/// How often a poll repeats. A positive interval is a number of minutes.
namespace poll_interval {
inline constexpr int Once = 0;
inline constexpr int Daily = -1;
inline constexpr int Weekly = -2;
inline constexpr int Monthly = -3;
} // namespace poll_interval

inline constexpr int NoPoll = -1;

struct PollActions {
    bool eventLog = false;
    bool dataLog = false;
    bool reset = false;
    bool webStatus = false;
    bool printEventLog = false;
    bool printDataLog = false;

    bool operator==(const PollActions&) const = default;
};

struct Poll {
    int number = NoPoll;
    int unitNumber = -1;
    int interval = poll_interval::Once;
    /// Zero once the poll is finished.
    DateTime nextPoll;
    /// When the present occurrence was due: the next one counts from here, whatever the retries did to `nextPoll`.
    DateTime nextHold;
    int attempts = 0;
    PollActions actions;
    Credentials logon;
};

/// The first repetition after `from` that is still ahead of `now`. Zero for an interval that does not repeat.
/// A monthly poll that had to move to the last day of a short month stays on that day.
DateTime NextOccurrence(int interval, DateTime from, DateTime now);

/// "Weekly", "1 Days, 30 Minutes"
QString IntervalText(int interval);
/// "Eventlog and Datalog, Reset"
QString ActionsText(const PollActions& actions);
/// "2 Days, 1 Hour, 5 Minutes"
QString CountdownText(std::chrono::milliseconds left);

} // namespace telvo::manager
