#pragma once

#include "manager/link/registers/register.h"

namespace telvo::manager {

/// The six bytes of a ladder timer or counter.
struct LadderEntry {
    enum TimerFlag { Enabled = 1 << 0, Running = 1 << 1, Done = 1 << 2 };
    enum CounterFlag { Up = 1 << 0, Down = 1 << 1, Overflow = 1 << 3, Underflow = 1 << 4 };

    /// The unit's own, and written back as it was read.
    std::uint8_t reserved = 0;
    /// `Done` is a counter's flag too.
    std::uint8_t flags = 0;
    int preset = 0;
    int value = 0;

    static LadderEntry OfTimer(const Bytes& bytes);
    /// A counter's numbers are signed.
    static LadderEntry OfCounter(const Bytes& bytes);
    Bytes Pack() const;
};

} // namespace telvo::manager
