#include "ladder/editor/compile/compiler.h"

#include "kits/utility/telvo_utl.h"
#include "platform/core/number_text.h"

#include <algorithm>
#include <map>
#include <set>

namespace telvo::ladder {
namespace {

/// The assembler's limit, branch tokens included.
constexpr int MaxNames = 3000;

constexpr auto MisplacedOutput = "Output Instruction must be at end of Rung";
constexpr auto NotInUnit = "UAF address not defined in Unit";
constexpr auto InvalidOperand = "Instruction UAF invalid";
constexpr auto TooLong = "Total # of ldr instrs > 3000";

const std::map<LOType, const char*> DuplicateChannelTexts = {
    {LOType::TON, "TON channel duplicated"}, {LOType::TOF, "TOFF channel duplicated"},
    {LOType::RTO, "RTO channel duplicated"}, {LOType::CTU, "CTU channel duplicated"},
    {LOType::CTD, "CTD channel duplicated"},
};

using Path = std::vector<TLadderObject*>;

/// Lists every way from the left rail to an output or the right rail, lower paths first.
class TPathFinder {
public:
    /// Paths multiply with each branch, so the search gives up after `budget` names.
    TPathFinder(const TRung& rung, int budget) : FBudget(budget) { Walk(&rung.FirstNode(), {}); }

    const std::vector<Path>& Paths() const { return FPaths; }
    bool IsComplete() const { return FBudget >= 0; }

private:
    static TLadderObject* Following(const TLadderObject& object)
    {
        TLadderObject* next = object.Next();
        return next || !object.Owner->Start ? next : object.Owner->Start->Partner;
    }

    void Walk(TLadderObject* object, Path path)
    {
        for (; object && !object->IsOutput() && IsComplete(); object = Following(*object)) {
            if (object->AsInstruction()) {
                path.push_back(object);
            } else if (object->Branch) {
                --FBudget; // for the token between the two paths
                Walk(&object->Branch->FirstNode(), path);
            }
        }
        FBudget -= std::ssize(path);
        if (IsComplete())
            FPaths.push_back(std::move(path));
    }

    int FBudget;
    std::vector<Path> FPaths;
};

/// The first output on the rung's own line.
TLadderInstruction* OutputOf(const TRung& rung)
{
    const auto output = std::ranges::find_if(rung.Objects(), &TLadderObject::IsOutput);
    return output == rung.Objects().end() ? nullptr : (*output)->AsInstruction();
}

/// Compiles the rungs of one program in turn.
class TCompiler {
public:
    explicit TCompiler(const UnitCheck& unitHas) : FUnitHas(unitHas) {}

    Result<QString, CompileError> CompileRung(const TRung& rung)
    {
        TLadderInstruction* output = OutputOf(rung);
        if (const auto error = Check(rung, output))
            return *error;

        const TPathFinder finder(rung, FNamesLeft - 1);
        if (!finder.IsComplete())
            return CompileError{TooLong};
        QStringList names = NamesOf(finder.Paths());
        names << *output->AssemblerText();
        FNamesLeft -= names.size();
        return names.join(',').toLower();
    }

private:
    static QStringList NamesOf(const std::vector<Path>& paths)
    {
        // A first path without conditions is always true, and a line that began with the branch token would carry on
        // from the rung before it.
        QStringList names;
        if (paths.front().empty())
            return names;
        for (const Path& path : paths) {
            if (!names.isEmpty())
                names << "brazzz";
            for (const TLadderObject* condition : path)
                names << *condition->AsInstruction()->AssemblerText();
        }
        return names;
    }

    std::optional<CompileError> Check(const TRung& rung, TLadderInstruction* output)
    {
        std::vector<TLadderInstruction*> instructions;
        ForEachInstruction(rung, [&](TLadderInstruction& instruction) { instructions.push_back(&instruction); });
        for (TLadderInstruction* instruction : instructions) {
            const char* fault = instruction == output ? OutputFault(*output, output == instructions.back())
                                                      : ConditionFault(*instruction);
            if (fault)
                return CompileError{.message = fault, .object = instruction};
        }
        return output ? std::nullopt : std::optional(CompileError{MisplacedOutput});
    }

    const char* ConditionFault(const TLadderInstruction& condition) const
    {
        if (condition.IsOutput())
            return MisplacedOutput;
        if (!CheckInstructionUaf(condition))
            return NotInUnit;
        return condition.CheckOperands() ? nullptr : InvalidOperand;
    }

    const char* OutputFault(const TLadderInstruction& output, bool isLast)
    {
        if (!isLast || output.IsOnUpperPath())
            return MisplacedOutput;
        if (!CheckDuplicateChannel(output))
            return DuplicateChannelTexts.at(output.Type);
        if (!output.CheckOperands())
            return InvalidOperand;
        return CheckInstructionUaf(output) ? nullptr : NotInUnit;
    }

    /// False when an earlier instruction of the same type has the channel.
    bool CheckDuplicateChannel(const TLadderInstruction& output)
    {
        return !HasPreset(output.Type) || FChannels.emplace(output.Type, GetUAFParam(output.Operands(), 2)).second;
    }

    /// The operands A, B and D were checked against the unit when they were entered.
    bool CheckInstructionUaf(const TLadderInstruction& instruction) const
    {
        return !instruction.Slots().isEmpty() || FUnitHas(instruction.Operands());
    }

    const UnitCheck& FUnitHas;
    std::set<std::pair<LOType, int>> FChannels;
    int FNamesLeft = MaxNames;
};

} // namespace

Result<QStringList, CompileError> CompileProgram(const TLadderProgram& program, const UnitCheck& unitHas)
{
    if (program.CodeRungs().empty())
        return CompileError{};
    TCompiler compiler(unitHas);
    QStringList lines;
    for (const auto& rung : program.CodeRungs()) {
        const auto line = compiler.CompileRung(*rung);
        if (!line) {
            return CompileError{FormatText("Syntax error on Rung %d <%s>", lines.size() + 1, line.Message()),
                                rung.get(), line.Failure().object};
        }
        lines << *line;
    }
    return lines;
}

RungProfile ProfileRung(const TRung& rung)
{
    const TPathFinder finder(rung, MaxNames);
    RungProfile profile{.paths = static_cast<int>(finder.Paths().size()), .output = OutputOf(rung)};
    for (const Path& path : finder.Paths())
        profile.conditions.insert(profile.conditions.end(), path.begin(), path.end());
    return profile;
}

} // namespace telvo::ladder
