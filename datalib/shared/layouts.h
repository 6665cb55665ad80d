#pragma once

// The bytes that processes share. Every program of an installation must agree on them.

#include "platform/core/text.h"
#include "platform/messages/message.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace telvo::datalib {

static_assert(std::endian::native == std::endian::little);

/// A field that another process may change at any moment.
template <typename T>
std::atomic_ref<T> Shared(T& field)
{
    static_assert(std::atomic_ref<T>::is_always_lock_free);
    return std::atomic_ref<T>(field);
}

/// Windows-1252 text behind a length byte.
template <std::size_t Capacity>
struct PrefixedText {
    std::uint8_t length;
    std::array<char, Capacity> characters;

    /// The length is not trusted: any process can write it.
    QByteArrayView Bytes() const { return {characters.data(), std::min<qsizetype>(length, Capacity)}; }
    QString Text() const { return FromWindows1252(Bytes()); }

    void Assign(const QString& text)
    {
        const QByteArray bytes = ToWindows1252(text).left(Capacity);
        std::fill(std::ranges::copy(bytes, characters.begin()).out, characters.end(), '\0');
        length = static_cast<std::uint8_t>(bytes.size());
    }
};

inline constexpr WindowHandle FreeSlot = -1;

struct TControlBlock {
    std::int32_t Command; ///< 0 while none waits.
    std::int32_t Param;
    std::int32_t CommandResult;
    std::int32_t Unused;
    std::uint8_t Busy;
    std::int32_t UafCount; ///< Of the table that the server published last.
    WindowHandle LadderWindow;
    std::array<WindowHandle, 513> ClientWindows;
};

static_assert(sizeof(TControlBlock) == 2080);
static_assert(offsetof(TControlBlock, Command) == 0);
static_assert(offsetof(TControlBlock, Param) == 4);
static_assert(offsetof(TControlBlock, CommandResult) == 8);
static_assert(offsetof(TControlBlock, Unused) == 12);
static_assert(offsetof(TControlBlock, Busy) == 16);
static_assert(offsetof(TControlBlock, UafCount) == 20);
static_assert(offsetof(TControlBlock, LadderWindow) == 24);
static_assert(offsetof(TControlBlock, ClientWindows) == 28);

struct TSharedUAF {
    PrefixedText<127> Description;
    PrefixedText<20> Name;
    std::uint16_t Category;
    std::uint16_t Subtype;
    float Value;
    std::uint8_t Status;

    QString DisplayText() const { return Name.Text() + ": " + Description.Text(); }
};

static_assert(sizeof(TSharedUAF) == 164);
static_assert(offsetof(TSharedUAF, Description) == 0 && sizeof(TSharedUAF::Description) == 128);
static_assert(sizeof(TSharedUAF::Name) == 21);
static_assert(offsetof(TSharedUAF, Name) == 128);
static_assert(offsetof(TSharedUAF, Category) == 150);
static_assert(offsetof(TSharedUAF, Subtype) == 152);
static_assert(offsetof(TSharedUAF, Value) == 156);
static_assert(offsetof(TSharedUAF, Status) == 160);

} // namespace telvo::datalib
