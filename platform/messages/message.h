#pragma once

#include <QString>

#include <any>
#include <chrono>
#include <cstdint>
#include <limits>

namespace telvo {

/// Names a message window. Positive, and unique among the processes of one installation.
using WindowHandle = std::int32_t;
inline constexpr WindowHandle NoWindow = 0;

using MessageNumber = std::uint32_t;

/// Pointer-wide within a process; between processes its low 32 bits travel, as a signed number.
using MessageParam = std::intptr_t;

/// The time-out of a wait that has none.
inline constexpr std::chrono::milliseconds Forever = std::chrono::milliseconds::max();

namespace msg {
/// Asks a window to close.
inline constexpr MessageNumber Close = 0x0010;
/// Asks a window to show itself normally, in front of the others.
inline constexpr MessageNumber ComeToFront = 0x0020;
/// Programs number their own messages from here up to `FirstRegistered`.
inline constexpr MessageNumber FirstPrivate = 0x0400;
inline constexpr MessageNumber FirstRegistered = 0xC000;
} // namespace msg

struct Message {
    MessageNumber number = 0;
    MessageParam wParam = 0;
    MessageParam lParam = 0;
    /// Any value. It is freed with the message, delivered or not, and cannot leave the process.
    std::any record;

    /// The record, or null when the message carries none of that type.
    template <typename T>
    const T* Record() const
    {
        return std::any_cast<T>(&record);
    }
};

/// The numbers from `first` to `last`, both included. The default is every number.
struct MessageRange {
    MessageNumber first = 0;
    MessageNumber last = std::numeric_limits<MessageNumber>::max();

    static constexpr MessageRange Only(MessageNumber number) { return {number, number}; }
    constexpr bool Contains(MessageNumber number) const { return first <= number && number <= last; }
};

/// The number that `name`, in any letter case, stands for in every process. It is at least
/// `msg::FirstRegistered` and fits a signed 32-bit integer.
MessageNumber RegisteredMessage(const QString& name);

} // namespace telvo
