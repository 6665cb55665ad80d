#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace telvo::rig {

/// The 64 KiB that a ladder program sees at $A0000. Values are big-endian, and addressed by their offset.
class TDataMemory {
public:
    static constexpr std::uint32_t Base = 0xA0000;
    static constexpr std::size_t Size = 0x10000;

    /// Offsets within the record of an I/O point.
    static constexpr int ForcedFlag = 6;
    static constexpr int ModuleValue = 12;

    /// The offset of an operand such as "I,0,3" or "t,4,4". Throws `std::out_of_range` when the unit has none such.
    static int Address(std::string_view operand);
    static int Address(char source, int group, int element);
    /// The word that a program sets to 1 to reset an alarm.
    static int AlarmResetAddress(int alarm);

    std::int16_t Word(int offset) const;
    void SetWord(int offset, int value);
    float Float(int offset) const;
    void SetFloat(int offset, float value);

    std::int16_t Word(std::string_view operand) const { return Word(Address(operand)); }
    void SetWord(std::string_view operand, int value) { SetWord(Address(operand), value); }
    float Float(std::string_view operand) const { return Float(Address(operand)); }
    void SetFloat(std::string_view operand, float value) { SetFloat(Address(operand), value); }

    /// A bit of a bit word ("B,3,12"), or of a timer's or a counter's status ("T,4,2").
    bool Bit(std::string_view operand) const;
    void SetBit(std::string_view operand, bool on);

    std::span<std::uint8_t> Bytes() { return FBytes; }
    std::span<const std::uint8_t> Bytes() const { return FBytes; }

    /// The offsets of the bytes that differ.
    std::vector<int> Differences(const TDataMemory& other) const;

private:
    std::vector<std::uint8_t> FBytes = std::vector<std::uint8_t>(Size);
};

} // namespace telvo::rig
