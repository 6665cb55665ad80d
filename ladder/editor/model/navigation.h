#pragma once

#include "ladder/editor/model/program.h"

#include <vector>

// Finding one's way through a program.
namespace telvo::ladder {

enum class Step { PreviousNode, NextNode, StartOfList, EndOfList, StartOfBranch, IntoBranch };

/// The object that a step leads to; `from` itself when it leads nowhere.
TLadderObject& StepFrom(TLadderObject& from, Step step);

/// The instructions whose mnemonic or operands hold `text`: rung by rung, and each list before its branches.
/// With `onward`, only those after the current object, or from the current rung when there is none.
std::vector<TLadderInstruction*> FindInstructions(const TLadderProgram& program, const QString& text,
                                                  bool onward = false);

} // namespace telvo::ladder
