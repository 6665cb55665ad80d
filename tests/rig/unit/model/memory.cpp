#include "tests/rig/unit/model/memory.h"

#include "tests/rig/unit/model/addresses.h"
#include "tests/rig/unit/model/big_endian.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace telvo::rig {
namespace {

/// `count` runs of `size` bytes, `stride` apart.
struct Area {
    int start;
    int size;
    int count = 1;
    int stride = 0;
};

// clang-format off
constexpr Area Areas[] = {
    {0x0000, 16},                           // unused, but readable
    {0x0100, 10}, {0x010C, 30},             // dialling, serial ports
    {0x0200, 8}, {0x020A, 4}, {0x0210, 8},  // data log
    {0x0300, 128 * 4},                      // logged points
    {0x0500, 0x46},                         // diagnostics
    {0x0600, 10},                           // call zones
    {0x0700, 12}, {0x070E, 2},              // reporting
    {0x0800, 0x76},                         // identity
    {0x0900, 28},                           // programs
    {0x0A00, 64 * 4},                       // display
    {0x0B00, 0x26}, {0x0B30, 12},           // logon
    {0x0C00, 20},                           // gas flow
    {0x0D00, 8},                            // program sizes
    {0x0E00, 20, 15, 28},                   // modules
    {0x1000, 104, 64, 128},                 // destinations
    {0x3000, 46, 144, 64},                  // names of points
    {0x6000, 62, 64, 64},                   // alarms
    {0x7000, 8 * 46},                       // PID loops
    {0x7400, 64 * 42},                      // users
    {0x8000, 4 * 136}, {0x8300, 4 * 64},    // meter runs
    {0x9000, 144 * 28},                     // points
    {0xA800, 256 * 2},                      // bits
    {0xB000, 64 * 6},                       // timers
    {0xB800, 6, 64, 8},                     // voice status
    {0xC000, 64 * 6},                       // counters
    {0xC800, 64 * 32},                      // phrases
    {0xD000, 128 * 4},                      // ladder variables
    {0xD800, 12 * 24},                      // descriptions
    {0xD920, 16}, {0xDA00, 0x124},          // ladder program
    {0xE800, 14}, {0xE924, 4},              // results, boot versions, switches
    {0xEF00, 64 * 4},                       // variables
    {0xF000, 1024 * 4},                     // C variables
};
// clang-format on

bool IsWithin(qsizetype address, qsizetype count)
{
    return address >= 0 && count >= 0 && address + count <= TUnitMemory::Size;
}

void RequireWithin(qsizetype address, qsizetype count)
{
    if (!IsWithin(address, count))
        throw std::out_of_range("outside the unit's memory");
}

} // namespace

bool TUnitMemory::IsMapped(int address, int count)
{
    static const std::vector<char> mapped = [] {
        std::vector<char> bytes(Size);
        for (const Area& area : Areas) {
            for (int run = 0; run < area.count; ++run)
                std::fill_n(bytes.begin() + area.start + run * area.stride, area.size, 1);
        }
        return bytes;
    }();
    return IsWithin(address, count) && std::count(&mapped[address], &mapped[address] + count, 1) == count;
}

QByteArray TUnitMemory::Bytes(int address, int count) const
{
    RequireWithin(address, count);
    return FBytes.sliced(address, count);
}

int TUnitMemory::Byte(int address) const
{
    RequireWithin(address, 1);
    return ByteAt(FBytes, address);
}

int TUnitMemory::Word(int address) const
{
    RequireWithin(address, 2);
    return WordAt(FBytes, address);
}

std::uint32_t TUnitMemory::Long(int address) const
{
    RequireWithin(address, 4);
    return LongAt(FBytes, address);
}

float TUnitMemory::Float(int address) const
{
    return std::bit_cast<float>(Long(address));
}

QByteArray TUnitMemory::Text(int address, int size) const
{
    return Bytes(address, size).constData();
}

void TUnitMemory::SetBytes(int address, const QByteArray& bytes)
{
    RequireWithin(address, bytes.size());
    std::ranges::copy(bytes, FBytes.begin() + address);
}

void TUnitMemory::SetByte(int address, int value)
{
    SetBytes(address, AsBytes({value}));
}

void TUnitMemory::SetWord(int address, int value)
{
    SetBytes(address, AsWord(value));
}

void TUnitMemory::SetLong(int address, std::uint32_t value)
{
    SetBytes(address, AsLong(value));
}

void TUnitMemory::SetFloat(int address, float value)
{
    SetBytes(address, AsFloat(value));
}

void TUnitMemory::SetText(int address, int size, const QByteArray& text)
{
    SetBytes(address, text.leftJustified(size, '\0', true));
}

float TUnitMemory::ValueOf(std::uint32_t pointCode) const
{
    enum Source { Input = 1, Output = 2, Bit = 5, LadderVariable = 6, CVariable = 7 };
    const int source = static_cast<int>(pointCode >> 28);
    const int group = static_cast<int>(pointCode >> 12 & 0xFFFF);
    const int element = static_cast<int>(pointCode >> 4 & 0xFF);
    if (source == Input || source == Output) {
        const int point = element + (source == Input && group == 0 ? 0 : 16 + 8 * group);
        return point < PointCount ? Float(at::Point(point).value) : 0;
    }
    if (source == Bit && group < 256 && element < 16)
        return static_cast<float>(Word(at::BitWord(group)) >> element & 1);
    if (source == LadderVariable && group < 128)
        return Float(at::LadderVariable(group));
    return source == CVariable && group < 1024 ? Float(at::CVariable(group)) : 0;
}

} // namespace telvo::rig
