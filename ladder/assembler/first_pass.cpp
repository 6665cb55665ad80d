#include "ladder/assembler/first_pass.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/files.h"
#include "ladder/assembler/intermediate.h"
#include "ladder/assembler/opcodes.h"
#include "ladder/assembler/rung_text.h"
#include "ladder/assembler/slots.h"

namespace telvo::assembler {
namespace {

Instruction LookUp(const NamedInstruction& named)
{
    const auto index = FindOpcode(named.name);
    if (!index)
        throw AssemblyError("Ladder function not in library");
    Instruction instruction{.opcode = *index, .mark = named.mark};
    LayOutSlot(instruction);
    return instruction;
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
    LayOutBranches(program.instructions);
    SaveIntermediate(program);
}

} // namespace telvo::assembler
