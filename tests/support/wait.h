#pragma once

#include <chrono>
#include <functional>

namespace telvo::test {

/// How long a test waits for what ought to happen. Generous, because only a failing test waits it out.
inline constexpr std::chrono::milliseconds Patience = std::chrono::seconds(30);

/// Serves this thread's events until `condition` holds. False when `limit` of real time passes first.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = Patience);

/// From now on each wait first offers `giveWay` the chance to let others serve events while it waits (the window
/// driver's scripts do, so as not to hold up the loop they run in); only where that returns false does it serve them.
void SetWaitGiveWay(bool (*giveWay)());

/// Serves the events that are waiting now, and deletes what was to be deleted later.
void PumpEvents();

/// Serves events for a while: for showing that something does *not* happen, never for awaiting a result.
void PumpFor(std::chrono::milliseconds duration);

} // namespace telvo::test
