#pragma once

#include "platform/messages/message.h"

#include <functional>
#include <vector>

namespace telvo {

enum class OperatorInput { Handled, Held };

/// What a pump lets through. Timers, painting and sent messages always pass. What is held back stays
/// queued, in order. A modal dialog that opens meanwhile runs unrestricted.
struct PumpOptions {
    /// Mouse and keyboard.
    OperatorInput input = OperatorInput::Handled;
    /// The posted messages to deliver, in the order they came.
    std::vector<MessageRange> ranges{MessageRange{}};
    /// For a condition that can change without waking the thread, such as a byte of shared memory.
    std::chrono::milliseconds recheckEvery = Forever;
};

// These work on any thread, with or without an application object. Any handler may run inside them:
// afterwards, check that what you hold still exists.

/// Handles what is waiting for the calling thread, and returns without blocking.
void PumpPending(const PumpOptions& options = {});

/// Pumps until `condition` holds (true) or `timeout` has passed (false). The thread sleeps while there is
/// nothing to handle, and tests the condition at the start and whenever it has woken: another thread that
/// changes the condition must also post a message. A condition that itself waits (`SendTo`, `WindowExists`)
/// wakes the thread each time: test such a one in a loop around `PumpDuring`.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               const PumpOptions& options = {});

/// Pumps for the whole of `duration`, and at least once.
void PumpDuring(std::chrono::milliseconds duration, const PumpOptions& options = {});

} // namespace telvo
