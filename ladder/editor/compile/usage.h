#pragma once

#include "ladder/editor/model/program.h"

#include <QString>

#include <map>

namespace telvo::ladder {

/// Counts by name, in the order of the names.
using UsageTable = std::map<QString, int>;

struct ProgramUsage {
    UsageTable instructions;
    UsageTable dataPoints;
    UsageTable instructionTotals;
    UsageTable dataPointTotals;
};

/// Counts each instruction and branch once, however many paths pass it.
ProgramUsage CountUsage(const TLadderProgram& program);

} // namespace telvo::ladder
