#pragma once

#include "ladder/editor/model/ladder_objects.h"

#include <vector>

namespace telvo::ladder {

/// A text that lights up.
struct Lamp {
    QString text;
    bool lit = false;
};

/// What an instruction shows, with its live state while it is monitored.
struct InstructionFace {
    Lamp mnemonic;
    QString operand;
    /// The status bits of a timer or counter, which take the first of the three rows beneath the rung line.
    std::vector<Lamp> cells;
    /// The other rows.
    QStringList rows;
};

InstructionFace FaceOf(const TLadderInstruction& instruction);

} // namespace telvo::ladder
