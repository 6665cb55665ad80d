#pragma once

#include "ladder/editor/model/operand_entry.h"
#include "ladder/editor/model/program.h"
#include "platform/core/result.h"

#include <QStringList>

#include <vector>

// From a drawn program to the assembler's rung text.
//
// The unit knows no nesting: a rung is a list of paths, each a chain of conditions from the left rail to the output,
// with the token "brazzz" as the OR between them.
namespace telvo::ladder {

struct CompileError {
    QString message; ///< Empty for a program without rungs.
    TRung* rung = nullptr;
    TLadderObject* object = nullptr; ///< Null when no single object is to blame.
};

/// A line for each rung, or the first rung's error.
Result<QStringList, CompileError> CompileProgram(const TLadderProgram& program, const UnitCheck& unitHas);

/// The order in which a rung is evaluated.
struct RungProfile {
    int paths = 0;
    /// The conditions of one path after another.
    std::vector<TLadderObject*> conditions;
    TLadderObject* output = nullptr;
};

/// Checks no operand. A rung with more paths than the assembler takes is cut short.
RungProfile ProfileRung(const TRung& rung);

} // namespace telvo::ladder
