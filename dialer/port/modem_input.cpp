#include "dialer/port/modem_input.h"

#include <algorithm>

namespace telvo::dialer {
namespace {

constexpr qsizetype MaxHeld = 1024;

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
    const qsizetype start = FHeld.toUpper().indexOf(FAwaitedText);
    if (FAwaitedCount <= 0 || start < 0 || FHeld.size() < start + FAwaitedCount)
        return true;
    const QByteArray packet = FHeld.mid(start, FAwaitedCount);
    FHeld.remove(0, start + std::exchange(FAwaitedCount, 0));
    return std::ranges::all_of(packet, [this](char character) { return FBuffer.Push(character); });
}

} // namespace telvo::dialer
