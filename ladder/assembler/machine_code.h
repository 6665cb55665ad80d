#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace telvo::assembler {

using Word = std::uint16_t;
using Words = std::vector<Word>;

/// The 68000 instructions that generated code is composed of.
namespace m68k {

/// Effective addresses, to be added to an instruction that takes a source.
enum Source : Word { D0 = 0x00, D1 = 0x01, D2 = 0x02, D4 = 0x04, AtA1 = 0x11, AtA2 = 0x12 };

// These take a source.
constexpr Word MoveWordToD0 = 0x3000;
constexpr Word MoveWordToD1 = 0x3200;
constexpr Word StoreWordAtA3 = 0x3680;
constexpr Word StoreLongAtA3 = 0x2680;
constexpr Word PushWord = 0x3F00;
constexpr Word PushLong = 0x2F00;
constexpr Word TestByte = 0x4A00;
constexpr Word TestWord = 0x4A40;
constexpr Word TestLong = 0x4A80;
constexpr Word AddToD1 = 0xD240;
constexpr Word SubtractFromD1 = 0x9240;
constexpr Word MultiplyD1 = 0xC3C0;
constexpr Word DivideD0 = 0x81C0;

// These are followed by one word: a value or a displacement.
constexpr Word LoadD0 = 0x303C;
constexpr Word PushStackAddress = 0x486F;
constexpr Word ReserveStack = 0x9EFC;
constexpr Word ReleaseStack = 0xDEFC;
constexpr Word Branch = 0x6000;
constexpr Word BranchIfHigher = 0x6200;
constexpr Word BranchIfNotLower = 0x6400;
constexpr Word BranchIfNotZero = 0x6600;
constexpr Word BranchIfZero = 0x6700;

// These are followed by the two words of an address.
constexpr Word Call = 0x4EB9;
constexpr Word Jump = 0x4EF9;

constexpr Word ClearD0 = 0x4240;
constexpr Word ClearWordAtA3 = 0x4253;
constexpr Word ClearLongAtA3 = 0x4293;
constexpr Word ExtendD0 = 0x48C0;
constexpr Word PushZeroLong = 0x42A7;
constexpr Word Reserve2 = 0x558F;
constexpr Word Release2 = 0x548F;
constexpr Word Release4 = 0x588F;
constexpr Word Release6 = 0x5C8F;
constexpr Word Release8 = 0x508F;

} // namespace m68k

/// The high words of the firmware's addresses and of the data memory's.
constexpr Word FirmwarePage = 0x0001;
constexpr Word DataPage = 0x000A;

/// The low words of the firmware's entry points.
enum class Firmware : Word {
    EndOfScan = 0x0500,
    DoubleToInteger = 0x4340,
    FloatToInteger = 0x4350,
    IntegerToFloat = 0x4360,
    Add = 0x4370,
    Compare = 0x4380,
    Divide = 0x4390,
    Multiply = 0x43A0,
    Subtract = 0x43B0,
    Power = 0x43C0,
    FloatToDouble = 0x43D0,
    DoubleToFloat = 0x43E0,
    IntegerToDouble = 0x43F0,
};

/// The places in a template that its branches lead to.
enum class Label { Unguarded, RungFalse, ZeroDividend, RungTrue, End };

/// Collects the words of one template and works out its branch displacements.
class TCodeBuilder {
public:
    void Emit(std::initializer_list<Word> words);
    void Emit(Word instruction, m68k::Source source);
    void Call(Firmware routine);
    void BranchTo(Label label, Word instruction = m68k::Branch);
    void Place(Label label);

    /// The finished code, with `Label::End` after its last word.
    Words Finish();

private:
    Words FWords;
    std::map<Label, std::size_t> FPlaces;
    std::vector<std::pair<std::size_t, Label>> FDisplacements;
};

} // namespace telvo::assembler
