#include "ladder/assembler/operand_decoder.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/rung_text.h"

#include <algorithm>
#include <cstdlib>

namespace telvo::assembler {
namespace {

using namespace UnitAddressMap;

constexpr std::string_view Separators = ",\n";
constexpr std::string_view ValueSources = "abcdginotv";
constexpr std::string_view DestinationSources = "bcinotv";

/// Tells `movcfz` how to write its destination.
enum DestinationKind : Word { PlainValue, MainBoardInput, ModuleInput };

long long ToInteger(const std::string& field)
{
    return std::strtoll(field.c_str(), nullptr, 10);
}

/// The first type letter says whether an instruction works on a bit, an alarm or a 32-bit value.
char TypeOf(const Opcode& opcode)
{
    return opcode.Types().front();
}

AssemblyError Unsuitable(const Point& point)
{
    return AssemblyError(point.Text() + " is not allowed here");
}

void DescribeDestination(const Point& destination, OperandValues& values)
{
    if (destination.source != 'i') {
        values.immediate = PlainValue;
    } else if (destination.group == 0) {
        values.immediate = MainBoardInput;
    } else {
        values.immediate = ModuleInput;
        values.second = ModuleTypeOf(destination);
    }
}

} // namespace

OperandValues TOperandDecoder::Decode(const Opcode& opcode)
{
    switch (opcode.family) {
    case Family::Contact:
        return DecodeContact(opcode);
    case Family::OneShot:
    case Family::Coil:
        return DecodeCoil(opcode);
    case Family::AlarmCoil:
        throw AssemblyError("an alarm cannot be an output");
    case Family::Timer:
        return DecodeTimerOrCounter("t");
    case Family::Counter:
        return DecodeTimerOrCounter("n");
    case Family::Reset:
        return DecodeReset(opcode);
    case Family::Comparison:
    case Family::Arithmetic:
    case Family::Move:
        return DecodePositions(opcode);
    case Family::Branch:
        break;
    }
    return {};
}

OperandValues TOperandDecoder::DecodeContact(const Opcode& opcode)
{
    if (TypeOf(opcode) == 'a') {
        const Point alarm = FindPoint("a");
        const Bit state = AlarmStateOf(alarm);
        return {.second = state.byte,
                .element = static_cast<Word>(alarm.element),
                .immediate = state.number,
                .secondBit = static_cast<Word>(state.number + 1)};
    }
    const Point point = FindPoint("bcginot");
    if (point.source == 'b' || point.source == 'n' || point.source == 't') {
        const Bit bit = BitOf(point);
        return {.first = bit.byte, .immediate = bit.number};
    }
    if (point.source == 'g' && point.element != 0)
        throw Unsuitable(point);
    return {.first = ValueOf(point)};
}

OperandValues TOperandDecoder::DecodeCoil(const Opcode& opcode)
{
    if (TypeOf(opcode) == 'f')
        return {.first = ValueOf(FindPoint("o"))};
    const Bit bit = BitOf(FindPoint("b"));
    return {.second = bit.byte, .immediate = bit.number};
}

OperandValues TOperandDecoder::DecodeTimerOrCounter(std::string_view source)
{
    const Channel channel = ChannelOf(FindPoint(source));
    const auto preset = static_cast<Word>(ToInteger(TakeField()));
    return {.first = channel.status, .second = channel.accumulator, .immediate = preset};
}

OperandValues TOperandDecoder::DecodeReset(const Opcode& opcode)
{
    if (TypeOf(opcode) == 'a')
        return {.first = AlarmResetOf(FindPoint("a"))};
    if (TypeOf(opcode) == 'f')
        return {.first = ValueOf(FindPoint("o"))};
    const Channel channel = ChannelOf(FindPoint("nt"));
    return {.first = channel.status, .second = channel.accumulator};
}

OperandValues TOperandDecoder::DecodePositions(const Opcode& opcode)
{
    OperandValues values;
    const auto decodeSource = [&](char type, Word& address) {
        if (type != 'c')
            address = DecodeOperandAddress();
        else if (opcode.prologue & load::D4)
            values.real = ParseFloatConstant();
        else
            values.immediate = ParseIntConstant();
    };

    decodeSource(opcode.Types()[0], values.first);
    if (opcode.family != Family::Move)
        decodeSource(opcode.Types()[1], values.second);
    if (opcode.family != Family::Comparison) {
        const Point destination = ParseSourceGroupElement(DestinationSources);
        values.destination = ValueOf(destination);
        if (opcode.name == "movcfz")
            DescribeDestination(destination, values);
    }
    return values;
}

Point TOperandDecoder::FindPoint(std::string_view sources)
{
    FRest.remove_prefix(std::ranges::find_if(FRest, IsLetter) - FRest.begin());
    return ParseSourceGroupElement(sources);
}

Point TOperandDecoder::ParseSourceGroupElement(std::string_view sources)
{
    SkipToOperand();
    const std::string letter = TakeField();
    if (letter.size() != 1 || !IsLetter(letter.front()))
        throw AssemblyError("a data point is expected");
    const Point point{letter.front(), ToInteger(TakeField()), ToInteger(TakeField())};
    if (sources.find(point.source) == std::string_view::npos)
        throw Unsuitable(point);
    return point;
}

Word TOperandDecoder::DecodeOperandAddress()
{
    return ValueOf(ParseSourceGroupElement(ValueSources));
}

Word TOperandDecoder::ParseIntConstant()
{
    SkipToOperand();
    return static_cast<Word>(ToInteger(TakeField()));
}

float TOperandDecoder::ParseFloatConstant()
{
    SkipToOperand();
    // The passes never leave the "C" locale, so the decimal sign is a point.
    return static_cast<float>(std::strtod(TakeField().c_str(), nullptr));
}

void TOperandDecoder::SkipToOperand()
{
    const std::size_t start = FRest.find_first_not_of(Separators);
    if (start == std::string_view::npos)
        throw AssemblyError("an operand is missing");
    FRest.remove_prefix(start);
}

std::string TOperandDecoder::TakeField()
{
    std::string field(FRest.substr(0, FRest.find_first_of(Separators)));
    FRest.remove_prefix(std::min(field.size() + 1, FRest.size()));
    return field;
}

} // namespace telvo::assembler
