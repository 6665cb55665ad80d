#pragma once

#include "platform/messages/detail/wake_signal.h"
#include "platform/messages/message.h"

#include <deque>
#include <mutex>
#include <optional>
#include <poll.h>

namespace telvo {

/// Why a wait on a queue ended. Neither is set after a time-out.
struct QueueWake {
    bool message = false;
    bool descriptor = false;
};

/// The messages addressed to a worker thread. Any thread posts; only the worker takes and waits.
///
/// The worker's object owns the queue, so what is posted before the thread runs is not lost.
class TMessageQueue {
public:
    void Post(Message message);

    /// Removes the oldest message in `range`. The others keep their order.
    std::optional<Message> Take(MessageRange range = {});

    /// As `Take`, but waits up to `timeout` for such a message.
    std::optional<Message> TakeWithin(std::chrono::milliseconds timeout, MessageRange range = {});

    /// Discards the messages in `range`, and returns how many there were.
    int Flush(MessageRange range = {});

    /// Blocks until a message in `range` is queued, `descriptor` (unless negative) has one of the `poll`
    /// `events` or an error, or `timeout` has passed. Takes nothing.
    QueueWake Wait(std::chrono::milliseconds timeout, MessageRange range = {}, int descriptor = -1,
                   short events = POLLIN);

private:
    bool Holds(MessageRange range);

    std::mutex FMutex;
    std::deque<Message> FMessages;
    messages::TWakeSignal FSignal;
};

} // namespace telvo
