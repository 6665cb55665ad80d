#pragma once

// How the main thread waits. Whatever the caller holds may be closed inside any of these.

#include "platform/messages/pump.h"

#include <chrono>

namespace telvo::manager {

/// For the waits of a unit session: lets through the library's requests, the dial-out server's status, the private
/// messages, timers and painting, and keeps the operator's input queued.
PumpOptions SelectivePump();

/// The number under which the dial-out server reports, or 0 while it has none.
void SetDialStatusMessage(MessageNumber number);

/// Handles what is waiting: everything, or else what `SelectivePump` lets through.
void PumpMessages(bool all);

/// Handles everything for the whole of `duration`.
void WaitPumping(std::chrono::milliseconds duration);

/// Discards the private messages that are queued for a window, and returns their count.
int FlushWindowMessages(WindowHandle window);

} // namespace telvo::manager
