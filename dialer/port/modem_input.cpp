#include "dialer/port/modem_input.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace telvo::dialer {
namespace {

constexpr qsizetype MaxHeld = 1024;

/// The shortest stretch of `held` that ends where the characters of `text` have first all come, in order and with
/// anything between them: line noise does not hide a reply.
std::optional<std::pair<qsizetype, qsizetype>> FindInOrder(const QByteArray& held, const QByteArray& text)
{
    qsizetype end = 0;
    for (const char wanted : text) {
        end = held.indexOf(wanted, end) + 1;
        if (end == 0)
            return std::nullopt;
    }
    qsizetype start = end;
    for (auto wanted = text.rbegin(); wanted != text.rend(); ++wanted)
        start = held.lastIndexOf(*wanted, start - 1);
    return std::pair(start, end);
}

} // namespace

bool TPktBuf::Push(char character)
{
    if (FText.size() == Capacity)
        return false;
    FText += character;
    return true;
}

bool TPktBuf::Match(const QByteArray& text) const
{
    const QByteArray held = FText.toUpper();
    qsizetype next = 0;
    return std::ranges::all_of(text.toUpper(),
                               [&](char wanted) { return (next = held.indexOf(wanted, next) + 1) > 0; });
}

bool TModemInput::Receive(const QByteArray& bytes)
{
    FHeld += bytes;
    const bool fitted = TakePacket();
    FHeld = FHeld.right(MaxHeld);
    return fitted;
}

bool TModemInput::Arm(const QByteArray& text, qsizetype count)
{
    FBuffer.Reset();
    FAwaitedText = text.toUpper();
    FAwaitedCount = text.isEmpty() ? count : text.size();
    return TakePacket();
}

bool TModemInput::TakePacket()
{
    if (FAwaitedCount <= 0)
        return true;
    qsizetype start = 0;
    qsizetype end = FAwaitedCount;
    if (!FAwaitedText.isEmpty()) {
        const std::optional<std::pair<qsizetype, qsizetype>> found = FindInOrder(FHeld.toUpper(), FAwaitedText);
        if (!found)
            return true;
        std::tie(start, end) = *found;
    } else if (FHeld.size() < end) {
        return true;
    }
    const QByteArray packet = FHeld.mid(start, end - start);
    FHeld.remove(0, end);
    FAwaitedCount = 0;
    return std::ranges::all_of(packet, [this](char character) { return FBuffer.Push(character); });
}

} // namespace telvo::dialer
