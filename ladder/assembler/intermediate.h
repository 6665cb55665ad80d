#pragma once

#include "ladder/assembler/machine_code.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace telvo::assembler {

constexpr std::size_t MaxInstructions = 3000;
/// Entries of the operand stream, its end mark included.
constexpr std::size_t OperandStreamSize = 32768;
/// A branch token has no prologue, and this many words.
constexpr std::size_t BranchLength = 5;

enum class RungMark : Word { Instruction, RungStart, Branch };

/// An instruction's prologue, its template, then zeros.
using InstructionSlot = std::array<Word, 100>;

/// The characters of the rung text that are no part of an opcode name.
using OperandStream = std::string;

struct Instruction {
    Word opcode = 0; ///< Index in `OpcodeTable()`.
    RungMark mark = RungMark::Instruction;
    Word prologueLength = 0;
    InstructionSlot slot{};

    /// How many words of the slot are code.
    std::size_t Length() const;
};

/// What the first pass hands to the second.
struct Intermediate {
    std::vector<Instruction> instructions;
    OperandStream operands;
    bool lastLineEnded = false;
};

/// Writes the six intermediate files into the current folder. Throws `AssemblyError`.
void SaveIntermediate(const Intermediate& program);

/// Reads them back. Throws `AssemblyError` unless every size, count, index and length is sound.
Intermediate LoadIntermediate();

void RemoveIntermediate();

} // namespace telvo::assembler
