#pragma once

#include "ladder/assembler/intermediate.h"

#include <span>

namespace telvo::assembler {

/// Fills an instruction's slot and prologue length as the first pass lays them out: the prologue, with
/// placeholders, then the template. A branch token's slot is finished by `LayOutBranches`.
void LayOutSlot(Instruction& instruction);

/// Fills the slots of the branch tokens. A branch skips its conditions when the rung is already true, and otherwise
/// lets them decide anew. Throws `AssemblyError` for a branch that its displacement cannot span.
void LayOutBranches(std::span<Instruction> instructions);

} // namespace telvo::assembler
