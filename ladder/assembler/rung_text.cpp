#include "ladder/assembler/rung_text.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/opcodes.h"

#include <utility>

namespace telvo::assembler {
namespace {

void AddInstruction(RungText& split, std::string name)
{
    if (split.instructions.size() == MaxInstructions)
        throw AssemblyError("Total # of ldr instrs > " + std::to_string(MaxInstructions));
    const bool startsRung = std::exchange(split.lastLineEnded, false) || split.instructions.empty();
    const RungMark mark = name == BranchToken ? RungMark::Branch
                          : startsRung        ? RungMark::RungStart
                                              : RungMark::Instruction;
    split.instructions.push_back({std::move(name), mark});
}

} // namespace

RungText SplitRungText(std::string_view text)
{
    RungText split;
    std::string letters;
    for (; !text.empty(); text.remove_prefix(1)) {
        const char character = text.front();
        if (IsLetter(character)) {
            letters += character;
            if (letters.size() == OpcodeNameLength)
                AddInstruction(split, std::exchange(letters, {}));
        } else if (!text.starts_with("\r\n")) {
            // A lone letter is an operand's source; a longer remainder is dropped.
            if (letters.size() == 1)
                split.operands += letters;
            letters.clear();
            split.operands += character;
            split.lastLineEnded |= character == '\n';
            if (split.operands.size() >= OperandStreamSize)
                throw AssemblyError("Operand text too long");
        }
    }
    return split;
}

} // namespace telvo::assembler
