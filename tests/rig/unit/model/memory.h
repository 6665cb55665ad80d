#pragma once

#include <QByteArray>

#include <cstdint>

namespace telvo::rig {

/// The 64 KiB that hold a unit's registers. An access beyond them throws `std::out_of_range`.
class TUnitMemory {
public:
    static constexpr int Size = 0x10000;

    /// Whether registers lie at all these addresses.
    static bool IsMapped(int address, int count);

    QByteArray Bytes(int address, int count) const;
    int Byte(int address) const;
    int Word(int address) const;
    std::uint32_t Long(int address) const;
    float Float(int address) const;
    /// Up to the first zero.
    QByteArray Text(int address, int size) const;

    void SetBytes(int address, const QByteArray& bytes);
    void SetByte(int address, int value);
    void SetWord(int address, int value);
    void SetLong(int address, std::uint32_t value);
    void SetFloat(int address, float value);
    void SetText(int address, int size, const QByteArray& text);
    void Increment(int wordAddress) { SetWord(wordAddress, Word(wordAddress) + 1); }
    void Clear() { FBytes.fill('\0'); }

    /// The value of an input, output, bit or variable by its code; 0 for other data points.
    float ValueOf(std::uint32_t pointCode) const;

private:
    QByteArray FBytes{Size, '\0'};
};

/// The addresses that a write has changed.
struct Written {
    int address;
    qsizetype size;

    bool Covers(int other) const { return other >= address && other < address + size; }
};

} // namespace telvo::rig
