#pragma once

#include "platform/core/date_time.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>

struct pollfd;

namespace telvo {

using Duration = std::chrono::steady_clock::duration;
/// A moment of the monotonic clock, which setting the date does not move.
using Instant = std::chrono::steady_clock::time_point;

/// The deadline of a wait without a time-out.
inline constexpr Instant Never = Instant::max();

/// Where `Clock` takes its time from. Called from any thread.
class TimeSource {
public:
    virtual ~TimeSource() = default;

    virtual Instant Now() const = 0;
    virtual DateTime WallTime() const = 0;
    /// How long a thread may block, in the system's time, before it must look at this source again.
    virtual Duration BlockingTime(Duration remaining) const = 0;
};

/// The one clock of the process. Whatever reads the time or waits for it does so here, from any thread,
/// so that a test can replace the clock and need not sit out a time-out.
class Clock {
public:
    Clock() = delete;

    static Instant Now();
    /// The local date and time.
    static DateTime WallTime();

    /// The deadline `span` from now; `Never` for a span too long to count.
    static Instant After(std::chrono::milliseconds span);
    static bool HasPassed(Instant deadline) { return Now() >= deadline; }
    static std::chrono::milliseconds Since(Instant start);

    static void Sleep(std::chrono::milliseconds span) { SleepUntil(After(span)); }
    static void SleepUntil(Instant deadline);

    /// Waits until `ready()` holds or the deadline has passed, and returns `ready()`.
    template <typename Predicate>
    static bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Instant deadline,
                          Predicate ready)
    {
        while (!ready()) {
            if (deadline == Never)
                condition.wait(lock);
            else if (HasPassed(deadline))
                return false;
            else
                condition.wait_for(lock, BlockingTime(deadline));
        }
        return true;
    }

    /// `poll` with a deadline, not cut short by signals: the number of ready descriptors, 0 once the
    /// deadline has passed, or -1 with `errno`. Looks at least once.
    static int Poll(std::span<pollfd> descriptors, Instant deadline);

    /// For other ways of blocking: how long to block before asking `HasPassed(deadline)` again. It may
    /// end before the deadline, so loop. Zero once that has passed; never more than an hour.
    static std::chrono::milliseconds BlockingTime(Instant deadline);

    /// Takes the time from `source`, which must outlive every thread's use; null for the system's time.
    static void Replace(const TimeSource* source);
};

} // namespace telvo
