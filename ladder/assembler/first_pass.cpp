#include "ladder/assembler/first_pass.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/files.h"
#include "ladder/assembler/intermediate.h"
#include "ladder/assembler/opcodes.h"
#include "ladder/assembler/rung_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace telvo::assembler {
namespace {

Instruction LookUp(const NamedInstruction& named)
{
    const auto index = FindOpcode(named.name);
    if (!index)
        throw AssemblyError("Ladder function not in library");
    const Words prologue = PrologueWords(OpcodeTable()[*index].prologue, named.mark == RungMark::RungStart);

    Instruction instruction{*index, named.mark, static_cast<Word>(prologue.size())};
    std::ranges::copy(CodeTemplateTable()[*index], std::ranges::copy(prologue, instruction.slot.begin()).out);
    return instruction;
}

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

/// A branch skips its conditions when the rung is already true, and otherwise lets them decide anew.
void WriteBranches(std::span<Instruction> instructions)
{
    using namespace m68k;
    for (std::size_t index = 0; index < instructions.size(); ++index) {
        if (instructions[index].mark == RungMark::Branch) {
            const Word displacement = BranchDisplacement(instructions.subspan(index + 1));
            instructions[index].slot = {MoveWordToD1 | D0, BranchIfNotZero, displacement, LoadD0, 1};
        }
    }
}

} // namespace

void FirstPass(const std::string& programName)
{
    const auto text = ReadFile(programName + ".dat");
    if (!text)
        throw AssemblyError("Can't open input file");
    const RungText split = SplitRungText(*text);
    if (split.instructions.empty())
        throw AssemblyError("Total # of ldr instrs = 0");

    Intermediate program{.operands = split.operands, .lastLineEnded = split.lastLineEnded};
    for (const NamedInstruction& named : split.instructions)
        program.instructions.push_back(LookUp(named));
    WriteBranches(program.instructions);
    SaveIntermediate(program);
}

} // namespace telvo::assembler
