#pragma once

#include "ladder/assembler/machine_code.h"
#include "ladder/assembler/prologue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvo::assembler {

/// Opcodes of one family read their operands alike.
enum class Family {
    Contact,
    OneShot,
    Comparison,
    Coil,
    AlarmCoil,
    Timer,
    Counter,
    Reset,
    Arithmetic,
    Move,
    Branch,
};

struct Opcode {
    std::string name; ///< A mnemonic of three letters, then a type letter per operand position.
    Family family;
    OperandPrologue prologue;
    Words code; ///< The template: what follows the prologue.

    std::string_view Types() const { return std::string_view(name).substr(3); }
    /// Whether it only narrows the rung condition.
    bool IsCondition() const
    {
        return family == Family::Contact || family == Family::OneShot || family == Family::Comparison;
    }
};

constexpr std::size_t OpcodeNameLength = 6;
constexpr std::string_view BranchToken = "brazzz";

/// Every opcode with its template. The indices are those of the intermediate files.
const std::vector<Opcode>& OpcodeTable();

/// The template of each opcode by index, which the first pass puts behind the prologue.
const std::vector<Words>& CodeTemplateTable();
/// The number of template words of each opcode by index: what the second pass emits behind the prologue.
const std::vector<Word>& OpcodeLengthTable();

/// The index of a name, which must match in letter case.
std::optional<Word> FindOpcode(std::string_view name);

} // namespace telvo::assembler
