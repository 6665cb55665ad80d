#include "ladder/editor/compile/usage.h"

#include "common/uaf/uaf_limits.h"

#include <QSet>

namespace telvo::ladder {
namespace {

/// In the order of `UafSourceIndex`.
constexpr const char* SourceRows[] = {"Inputs",      "Outputs", "Timers",   "Counters", "Bits",
                                      "Ladder Vars", "C vars",  "Gas vars", "Alarms",   "Diagnostics"};

const char* TotalsRowOf(LOType type)
{
    switch (KindOf(type).family) {
    case Family::Bit:
        return type == LOType::XIC || type == LOType::XIO ? "Inputs" : "Outputs";
    case Family::Counter:
        return "Counters";
    case Family::Compare:
        return "Compare";
    case Family::Math:
        return "Math";
    default:
        return "Timers";
    }
}

void CountInstructionUsage(ProgramUsage& usage, const TLadderInstruction& instruction)
{
    ++usage.instructions[instruction.Mnemonic()];
    ++usage.instructionTotals[TotalsRowOf(instruction.Type)];
    const QStringList points = instruction.DataPoints();
    for (const QString& point : QSet<QString>(points.begin(), points.end()))
        ++usage.dataPoints[point];
    for (const QString& point : points) {
        if (const auto source = UafSourceIndex(point.front()))
            ++usage.dataPointTotals[SourceRows[*source]];
    }
}

} // namespace

ProgramUsage CountUsage(const TLadderProgram& program)
{
    ProgramUsage usage;
    for (const char* row : {"Inputs", "Outputs", "Timers", "Counters", "Compare", "Math", "Branches", "Total"})
        usage.instructionTotals[row] = 0;
    for (const char* row : SourceRows)
        usage.dataPointTotals[row] = 0;
    for (const auto& rung : program.CodeRungs()) {
        ForEachObject(*rung, [&](const TLadderObject& object) {
            if (const TLadderInstruction* instruction = object.AsInstruction())
                CountInstructionUsage(usage, *instruction);
            else if (object.Branch)
                ++usage.instructionTotals["Branches"];
            else
                return;
            ++usage.instructionTotals["Total"];
        });
    }
    return usage;
}

} // namespace telvo::ladder
