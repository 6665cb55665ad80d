#pragma once

#include "ladder/assembler/machine_code.h"

#include <cstdint>

namespace telvo::assembler {

/// The registers that are loaded ahead of a template, as a set of `load::` bits.
using OperandPrologue = unsigned;

namespace load {
constexpr OperandPrologue A1 = 1 << 0;
constexpr OperandPrologue A2 = 1 << 1;
constexpr OperandPrologue A3 = 1 << 2;
constexpr OperandPrologue D1 = 1 << 3;
constexpr OperandPrologue D2 = 1 << 4;
constexpr OperandPrologue D3 = 1 << 5;
constexpr OperandPrologue D4 = 1 << 6;
} // namespace load

/// What a prologue loads. The defaults are the placeholders that the first pass writes.
struct OperandValues {
    Word first = 0;       ///< A1: offset of the first operand in the data memory.
    Word second = 0;      ///< A2: of the second operand.
    Word destination = 0; ///< A3: of the destination.
    Word element = 0;     ///< D1: element of an alarm bit.
    Word immediate = 0;   ///< D2: integer constant, bit number or preset.
    Word secondBit = 0;   ///< D3: second bit number of an alarm bit.
    float real = 1.0F;    ///< D4: float constant.
};

/// The words ahead of a template. The first instruction of a rung also sets the rung condition.
Words PrologueWords(OperandPrologue loads, bool startsRung, const OperandValues& values = {});

} // namespace telvo::assembler
