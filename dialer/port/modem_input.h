#pragma once

#include <QByteArray>

namespace telvo::dialer {

/// The characters that a wait looks at.
class TPktBuf {
public:
    static constexpr qsizetype Capacity = 32;

    void Reset() { FText.clear(); }
    /// False when it is full.
    bool Push(char character);
    /// Whether the characters of `text` occur in order, in any letter case and with anything between them.
    bool Match(const QByteArray& text) const;
    const QByteArray& Text() const { return FText; }

private:
    QByteArray FText;
};

/// Picks one expected packet out of what the modem sends, and puts it into the buffer.
///
/// What follows the packet is held for the next one, as two replies may come in one piece.
class TModemInput {
public:
    // These are false when the packet overflowed the buffer.
    bool Receive(const QByteArray& bytes);
    /// The packet is `text`, in any letter case.
    bool ArmForText(const QByteArray& text) { return Arm(text, 0); }
    /// The packet is the next `count` bytes.
    bool ArmForBytes(qsizetype count) { return Arm({}, count); }

    /// Disarms, and forgets all that has come.
    void Clear() { *this = {}; }
    const TPktBuf& Buffer() const { return FBuffer; }

private:
    bool Arm(const QByteArray& text, qsizetype count);
    bool TakePacket();

    QByteArray FHeld;
    QByteArray FAwaitedText;
    qsizetype FAwaitedCount = 0;
    TPktBuf FBuffer;
};

} // namespace telvo::dialer
