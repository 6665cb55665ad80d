#include "ladder/assembler/slots.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/opcodes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace telvo::assembler {
namespace {

/// Bytes from a branch's displacement word to the first instruction after it that is no condition.
Word BranchDisplacement(std::span<const Instruction> following)
{
    std::size_t words = 3; // The displacement itself, and the instruction that restarts the condition.
    for (const Instruction& instruction : following) {
        if (!OpcodeTable()[instruction.opcode].IsCondition())
            break;
        words += instruction.Length();
    }
    if (words * sizeof(Word) > std::numeric_limits<std::int16_t>::max())
        throw AssemblyError("Branch too long");
    return static_cast<Word>(words * sizeof(Word));
}

} // namespace

void LayOutSlot(Instruction& instruction)
{
    const Words prologue =
        PrologueWords(OpcodeTable()[instruction.opcode].prologue, instruction.mark == RungMark::RungStart);
    instruction.prologueLength = static_cast<Word>(prologue.size());
    instruction.slot = {};
    std::ranges::copy(CodeTemplateTable()[instruction.opcode],
                      std::ranges::copy(prologue, instruction.slot.begin()).out);
}

void LayOutBranches(std::span<Instruction> instructions)
{
    using namespace m68k;
    for (std::size_t index = 0; index < instructions.size(); ++index) {
        if (instructions[index].mark == RungMark::Branch) {
            const Word displacement = BranchDisplacement(instructions.subspan(index + 1));
            instructions[index].slot = {MoveWordToD1 | D0, BranchIfNotZero, displacement, LoadD0, 1};
        }
    }
}

} // namespace telvo::assembler
