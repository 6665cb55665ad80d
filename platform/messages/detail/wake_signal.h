#pragma once

#include "platform/core/clock.h"
#include "platform/core/file_descriptor.h"

#include <mutex>

namespace telvo::messages {

/// A flag that `poll` and Qt's event loop can wait for. Safe on any thread.
class TWakeSignal {
public:
    TWakeSignal();

    void Raise();
    void Lower();

    /// Readable while the flag is raised.
    int Descriptor() const { return FDescriptor.Get(); }

    /// Blocks until the flag is raised, `other` (unless negative) has one of `events` or an error, or
    /// `deadline` has passed. Returns whether `other` is ready.
    bool Block(Instant deadline, int other = -1, short events = 0) const;

private:
    TFileDescriptor FDescriptor;
    std::mutex FMutex;
    bool FRaised = false;
};

} // namespace telvo::messages
