#pragma once

#include "ladder/editor/compile/assembling.h"
#include "ladder/editor/compile/usage.h"
#include "ladder/editor/shell/unit_commands.h"

#include <optional>

namespace telvo::ladder {

class TBusy;

/// The commands that check, build and analyse a program.
class TCompileCommands {
public:
    TCompileCommands(TEditorState& state, TUnitCommands& unit) : FState(state), FUnit(unit) {}

    void SyntaxCheck(TfrmLadderProgram& window);
    void CompileAndUpload(TfrmLadderProgram& window);
    /// Frames the instructions of each path in turn. Esc gives up.
    void ExecutionProfile(TfrmLadderProgram& window);
    /// Shows the counts of the last compile, and forgets them.
    void ShowUsage(TfrmLadderProgram& window);

private:
    /// Shows what is wrong, if anything.
    std::optional<QStringList> Compile(TfrmLadderProgram& window);
    bool Build(TfrmLadderProgram& window, const BuildFiles& files);
    bool AnimateRung(TProgramView& view, TRung& rung, const TBusy& busy);
    void Fail(const QString& logLine, const QString& status);

    TEditorState& FState;
    TUnitCommands& FUnit;
    ProgramUsage FUsage;
};

} // namespace telvo::ladder
