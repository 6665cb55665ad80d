#include "ladder/assembler/address_map.h"

#include "ladder/assembler/assembly_error.h"

#include <cctype>
#include <span>

namespace telvo::assembler {

std::string Point::Text() const
{
    const auto letter = static_cast<char>(std::toupper(static_cast<unsigned char>(source)));
    return letter + ("," + std::to_string(group)) + "," + std::to_string(element);
}

namespace UnitAddressMap {
namespace {

/// Records of one size, side by side.
struct Area {
    int base;
    int stride;
    int count;
};

constexpr Area IoPoints{0x0000, 0x1C, 144};
constexpr Area LastIoRow{0x0FC0, 0x1E, 8};
constexpr Area GasFlows{0x10EE, 0x88, 4};
constexpr Area BitWords{0x12E4, 2, 256};
constexpr Area Timers{0x14E4, 6, 64};
constexpr Area Counters{0x1664, 6, 64};
constexpr Area FloatVariables{0x17E4, 4, 128};
constexpr Area Modules{0x1A20, 0x1C, 15};
constexpr Area Alarms{0x1CA0, 2, 64};
constexpr Area AlarmResets{0x1D20, 2, 64};
constexpr Area ProgramVariables{0x3000, 4, 1024};

constexpr int PointsPerRow = 8;
constexpr int IoGroups = 17;
constexpr int BitsPerByte = 8;
constexpr int AlarmsPerWord = 8;

constexpr Word GasFlowElements[] = {0x00, 0x02, 0x06, 0x0A, 0x0E, 0x12, 0x16, 0x1A, 0x1E, 0x22,
                                    0x26, 0x2A, 0x2E, 0x32, 0x36, 0x3A, 0x3E, 0x40, 0x42, 0x46};
constexpr Word ModuleElements[] = {0x0, 0x2, 0x6, 0x8, 0xA, 0xC, 0xE};
constexpr Word ProcessorDiagnostics[] = {0x1BC4, 0x1BC6, 0x1BC8, 0x1BCA, 0x1BCC, 0x1BCE, 0x1BD0, 0x1BD4, 0x1BD8,
                                         0x1BDC, 0x1BE0, 0x1BE4, 0x1BE8, 0x1BEC, 0x1BF0, 0x1BF4, 0x1BF8, 0x1BFC,
                                         0x1BFE, 0x1C00, 0x1C02, 0x1C04, 0x1C06, 0x1C08, 0x1C96, 0x1C98, 0x1C9C};

AssemblyError OutsideMap(const Point& point)
{
    return AssemblyError(point.Text() + " is outside the unit's address map");
}

/// `number`, one of the point's, once it is known to lie in 0..count - 1.
int Below(long long count, long long number, const Point& point)
{
    if (number < 0 || number >= count)
        throw OutsideMap(point);
    return static_cast<int>(number);
}

Word Record(const Area& area, long long index, const Point& point)
{
    return static_cast<Word>(area.base + area.stride * Below(area.count, index, point));
}

Word Record(const Area& area, const Point& point)
{
    return Record(area, point.group, point);
}

Word Element(std::span<const Word> offsets, const Point& point)
{
    return offsets[Below(std::ssize(offsets), point.element, point)];
}

/// The main board has two rows of inputs, then one of outputs. A module has one row for either letter.
Word IoPoint(const Point& point)
{
    const int group = Below(IoGroups, point.group, point);
    const int entry = point.source == 'i' && group == 0
                          ? Below(2 * PointsPerRow, point.element, point)
                          : (group + 2) * PointsPerRow + Below(PointsPerRow, point.element, point);
    return entry < IoPoints.count ? Record(IoPoints, entry, point) : Record(LastIoRow, entry - IoPoints.count, point);
}

/// The preset and the accumulator are words 1 and 2, and also go by the numbers that follow the status bits.
Word ChannelWord(const Point& point)
{
    const int presetElement = point.source == 't' ? 3 : 5;
    const long long word = point.element >= presetElement ? point.element - presetElement + 1 : point.element;
    return ChannelOf(point).status + Below(3, word, point) * sizeof(Word);
}

} // namespace

Word ValueOf(const Point& point)
{
    switch (point.source) {
    case 'a':
        return Record(Alarms, point);
    case 'b':
        return Record(BitWords, point);
    case 'c':
        return Record(ProgramVariables, point);
    case 'd':
        return point.group == 0 ? Element(ProcessorDiagnostics, point)
                                : ModuleTypeOf(point) + Element(ModuleElements, point);
    case 'g':
        return Record(GasFlows, point) + Element(GasFlowElements, point);
    case 'i':
    case 'o':
        return IoPoint(point);
    case 'n':
    case 't':
        return ChannelWord(point);
    case 'v':
        return Record(FloatVariables, point);
    }
    throw OutsideMap(point);
}

Bit BitOf(const Point& point)
{
    const bool inBitWord = point.source == 'b';
    const Word word = inBitWord ? Record(BitWords, point) : ChannelOf(point).status;
    const int bit = Below(inBitWord ? 2 * BitsPerByte : BitsPerByte, point.element, point);
    // The high byte of a word comes first.
    return {static_cast<Word>(bit < BitsPerByte ? word + 1 : word), static_cast<Word>(bit % BitsPerByte)};
}

Channel ChannelOf(const Point& point)
{
    const Word status = Record(point.source == 't' ? Timers : Counters, point);
    return {status, static_cast<Word>(status + 2 * sizeof(Word))};
}

Word AlarmResetOf(const Point& point)
{
    return Record(AlarmResets, point);
}

Bit AlarmStateOf(const Point& point)
{
    const int alarm = Below(Alarms.count, point.group, point);
    return {Record(Alarms, alarm / AlarmsPerWord, point), static_cast<Word>(14 - 2 * (alarm % AlarmsPerWord))};
}

Word ModuleTypeOf(const Point& point)
{
    return Record(Modules, Below(IoGroups, point.group, point) - 1, point);
}

} // namespace UnitAddressMap

} // namespace telvo::assembler
