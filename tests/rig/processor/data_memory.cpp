#include "tests/rig/processor/data_memory.h"

#include <bit>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace telvo::rig {
namespace {

/// A run of evenly spaced operands.
struct Block {
    char source;
    int firstGroup, lastGroup;
    int firstElement, lastElement;
    int start;
    int groupStep, elementStep;
};

// clang-format off
constexpr Block Blocks[] = {
    {'I', 0, 0,    0, 15,  0x0000, 0,    28},
    {'I', 1, 15,   0, 7,   0x02A0, 224,  28},
    {'O', 0, 15,   0, 7,   0x01C0, 224,  28},
    {'I', 16, 16,  0, 7,   0x0FC0, 0,    30},
    {'O', 16, 16,  0, 7,   0x0FC0, 0,    30},
    {'G', 0, 3,    0, 1,   0x10EE, 136,  2},
    {'G', 0, 3,    2, 16,  0x10F4, 136,  4},
    {'G', 0, 3,    17, 18, 0x112E, 136,  2},
    {'G', 0, 3,    19, 19, 0x1134, 136,  0},
    {'B', 0, 255,  0, 15,  0x12E4, 2,    0},
    {'T', 0, 63,   0, 2,   0x14E4, 6,    2},
    {'T', 0, 63,   3, 4,   0x14E6, 6,    2},
    {'N', 0, 63,   0, 2,   0x1664, 6,    2},
    {'N', 0, 63,   5, 6,   0x1666, 6,    2},
    {'V', 0, 127,  0, 0,   0x17E4, 4,    0},
    {'D', 1, 15,   0, 1,   0x1A20, 28,   2},
    {'D', 1, 15,   2, 6,   0x1A26, 28,   2},
    {'D', 0, 0,    0, 6,   0x1BC4, 0,    2},
    {'D', 0, 0,    7, 17,  0x1BD4, 0,    4},
    {'D', 0, 0,    18, 23, 0x1BFE, 0,    2},
    {'D', 0, 0,    24, 25, 0x1C96, 0,    2},
    {'D', 0, 0,    26, 26, 0x1C9C, 0,    0},
    {'A', 0, 63,   0, 0,   0x1CA0, 2,    0},
    {'C', 0, 1023, 0, 0,   0x3000, 4,    0},
};
// clang-format on

struct Operand {
    char source = 0;
    int group = 0;
    int element = 0;

    explicit Operand(std::string_view view)
    {
        const std::string text(view);
        if (std::sscanf(text.c_str(), "%c,%d,%d", &source, &group, &element) != 3)
            throw std::out_of_range("Not an operand: " + text);
    }

    int BitWord() const { return TDataMemory::Address(source, group, 0); }
    int Mask() const { return 1 << element; }
};

} // namespace

int TDataMemory::Address(std::string_view operand)
{
    const Operand parsed(operand);
    return Address(parsed.source, parsed.group, parsed.element);
}

int TDataMemory::Address(char source, int group, int element)
{
    for (const Block& block : Blocks) {
        if (block.source == std::toupper(static_cast<unsigned char>(source)) && group >= block.firstGroup &&
            group <= block.lastGroup && element >= block.firstElement && element <= block.lastElement)
            return block.start + (group - block.firstGroup) * block.groupStep +
                   (element - block.firstElement) * block.elementStep;
    }
    throw std::out_of_range(std::string("The unit has no ") + source + "," + std::to_string(group) + "," +
                            std::to_string(element));
}

int TDataMemory::AlarmResetAddress(int alarm)
{
    return Address('A', alarm, 0) + 0x80;
}

std::int16_t TDataMemory::Word(int offset) const
{
    return static_cast<std::int16_t>(FBytes.at(offset) << 8 | FBytes.at(offset + 1));
}

void TDataMemory::SetWord(int offset, int value)
{
    FBytes.at(offset) = static_cast<std::uint8_t>(value >> 8);
    FBytes.at(offset + 1) = static_cast<std::uint8_t>(value);
}

float TDataMemory::Float(int offset) const
{
    return std::bit_cast<float>(Word(offset) << 16 | static_cast<std::uint16_t>(Word(offset + 2)));
}

void TDataMemory::SetFloat(int offset, float value)
{
    const auto bits = std::bit_cast<std::int32_t>(value);
    SetWord(offset, bits >> 16);
    SetWord(offset + 2, bits);
}

bool TDataMemory::Bit(std::string_view operand) const
{
    const Operand bit(operand);
    return Word(bit.BitWord()) & bit.Mask();
}

void TDataMemory::SetBit(std::string_view operand, bool on)
{
    const Operand bit(operand);
    const int word = Word(bit.BitWord());
    SetWord(bit.BitWord(), on ? word | bit.Mask() : word & ~bit.Mask());
}

std::vector<int> TDataMemory::Differences(const TDataMemory& other) const
{
    std::vector<int> offsets;
    if (FBytes == other.FBytes)
        return offsets;
    for (std::size_t offset = 0; offset < Size; ++offset) {
        if (FBytes[offset] != other.FBytes[offset])
            offsets.push_back(static_cast<int>(offset));
    }
    return offsets;
}

} // namespace telvo::rig
