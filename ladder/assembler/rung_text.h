#pragma once

#include "ladder/assembler/intermediate.h"

#include <string>
#include <string_view>
#include <vector>

namespace telvo::assembler {

struct NamedInstruction {
    std::string name;
    RungMark mark;
};

struct RungText {
    std::vector<NamedInstruction> instructions;
    OperandStream operands;
    bool lastLineEnded = false; ///< A line end follows the last name.
};

constexpr bool IsLetter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

/// Separates the opcode names from the operands. Throws `AssemblyError` when there are too many of either.
RungText SplitRungText(std::string_view text);

} // namespace telvo::assembler
