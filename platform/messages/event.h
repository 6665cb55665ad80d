#pragma once

#include "platform/messages/pump.h"

#include <memory>

namespace telvo {

enum class EventReset {
    /// Stays set until `Reset`.
    Manual,
    /// Releases one wait, and is reset by it.
    Automatic
};

/// A flag that threads of one process set and wait for. It starts reset, and copies share it.
class TEvent {
public:
    explicit TEvent(EventReset reset = EventReset::Manual);

    /// The process's event of that name, for as long as anything holds it. The first holder chooses `reset`.
    explicit TEvent(const QString& name, EventReset reset = EventReset::Manual);

    void Set();
    void Reset();
    /// Does not reset an automatic event.
    bool IsSet() const;

    /// Blocks, handling nothing, until the event is set (true) or `timeout` has passed.
    bool Wait(std::chrono::milliseconds timeout = Forever);

    /// As `Wait`, but pumps meanwhile.
    bool WaitPumping(std::chrono::milliseconds timeout, const PumpOptions& options = {});

private:
    class TState;
    std::shared_ptr<TState> FState;
};

} // namespace telvo
