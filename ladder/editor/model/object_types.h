#pragma once

#include <QString>

#include <cstdint>

namespace telvo::ladder {

/// The kinds of ladder object. Program files store these numbers.
enum class LOType : std::uint8_t {
    None,
    End,
    NewRung, ///< On the palette only.
    Node,
    BranchStart,
    BranchEnd,
    // clang-format off
    XIC, XIO, OTE, OTL, OTU, OSR,
    TON, TOF, RTO, CTU, CTD, RES,
    EQU, NEQ, LES, LEQ, GRT, GEQ,
    ADD, SUB, MUL, DIV, MOV, XPY,
    // clang-format on
};

enum class Family { Bit, Timer, Counter, Reset, Compare, Math };

/// What sets one instruction apart from the others.
struct InstructionKind {
    Family family;
    const char* className; ///< Its name in the log and on the status bar.
    const char* mnemonic;  ///< As stored and compiled.
    const char* sourceLetters;
    bool isOutput;
    const char* defaultOperands;
    const char* formula = ""; ///< Shown in the box of a compare or math instruction.
};

constexpr bool IsInstruction(LOType type)
{
    return type >= LOType::XIC && type <= LOType::XPY;
}

/// `type` must be an instruction.
const InstructionKind& KindOf(LOType type);

/// Timers and counters: their operand has a preset as its fourth field.
bool HasPreset(LOType type);

/// How many of the operands A, B and D a compare or math instruction has; 0 for all others.
int SlotCount(LOType type);

QString ClassNameOf(LOType type);

} // namespace telvo::ladder
