#include "ladder/editor/shell/compile_commands.h"

#include "ladder/editor/compile/compiler.h"
#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/dialogs/program_statistics.h"
#include "ladder/editor/shell/busy_guard.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/ui/modal.h"

namespace telvo::ladder {

void TCompileCommands::Fail(const QString& logLine, const QString& status)
{
    FState.Log.Write(logLine);
    FState.SetStatusText(Panel::Context, status);
}

std::optional<QStringList> TCompileCommands::Compile(TfrmLadderProgram& window)
{
    TLadderProgram& program = window.Program();
    FState.Log.Write("Start compile");
    program.DeselectAll();
    window.View().DrawProgram();
    const auto lines = CompileProgram(program, FState.UnitHas());
    if (FState.Options.DisplayUsage)
        FUsage = CountUsage(program);
    FState.Log.Write("Compile done");
    if (lines)
        return *lines;

    if (const CompileError& error = lines.Failure(); error.rung) {
        program.SelectRung(error.rung);
        if (error.object)
            program.SelectObject(*error.object, Frame::Faulty);
        window.View().RevealSelection();
        Complain(&window, error.message);
    }
    return std::nullopt;
}

void TCompileCommands::SyntaxCheck(TfrmLadderProgram& window)
{
    const TBusy busy(FState);
    const QString& name = window.Name();
    FState.SetStatusText(Panel::Message, FormatText("SyntaxChecking <%s>", name));
    if (!Compile(window)) {
        return Fail(FormatText("ERROR: SyntaxChecking file <%s>", name),
                    FormatText("SyntaxChecking file <%s> failed", name));
    }
    FState.SetStatusText(Panel::Context, "Syntax check Ok");
    if (FState.Options.DisplayUsage)
        ShowUsage(window);
}

bool TCompileCommands::Build(TfrmLadderProgram& window, const BuildFiles& files)
{
    const TBusy busy(FState);
    FState.SetStatusText(Panel::Message, FormatText("Compiling <%s>", files.name));
    FState.SetStatusText(Panel::Context, {});
    const auto lines = Compile(window);
    const Result<> written = lines ? WriteRungText(files, *lines) : Error{};
    if (!written) {
        Fail(FormatText("ERROR: Compiling file <%s>", files.name),
             FormatText("Compile of file <%s> failed", files.name));
        if (lines)
            Complain(&window, written.Message());
        return false;
    }

    FState.SetStatusText(Panel::Message, FormatText("Assembling <%s>", files.name));
    FState.SetStatusText(Panel::Context, "Compile Ok");
    std::optional<TWaitCursor> waiting(std::in_place);
    const Result<> assembled = AssembleProgram(files, [this](const QString& line) { FState.Log.Write(line); });
    waiting.reset();
    if (!assembled) {
        Fail(FormatText("ERROR: Assembling file <%s>", files.name), "Assembly failed");
        Complain(&window, assembled.Message());
    }
    return static_cast<bool>(assembled);
}

void TCompileCommands::CompileAndUpload(TfrmLadderProgram& window)
{
    const BuildFiles files{ResolvePath(FState.Options.DataDir, EntryKind::Folder), window.Name()};
    if (!Build(window, files))
        return;
    if (FState.Options.DisplayUsage)
        ShowUsage(window);
    if (!FState.Options.OffLineMode && Confirm(&window, "Compile Ok. Do you want to Upload ?"))
        FUnit.Upload(files.LoadImage());
}

void TCompileCommands::ExecutionProfile(TfrmLadderProgram& window)
{
    const TBusy busy(FState);
    TLadderProgram& program = window.Program();
    FState.SetStatusText(Panel::Message, FormatText("Execution profiling <%s>", window.Name()));
    if (program.CodeRungs().empty())
        FState.Log.Write(FormatText("ERROR: DebugRun file <%s>", window.Name()));
    window.View().setFocus();
    for (const auto& rung : program.CodeRungs()) {
        if (!AnimateRung(window.View(), *rung, busy))
            break;
    }
    program.DeselectAll();
    window.View().DrawProgram();
    FState.SetStatusText(Panel::Context, {});
}

bool TCompileCommands::AnimateRung(TProgramView& view, TRung& rung, const TBusy& busy)
{
    const auto frame = [&](TLadderObject& object) {
        view.Program().SelectObject(object);
        view.RevealSelection();
        FState.Log.Write(FormatText("<%s> BranchLevel=%d, SeqNum=%d", ClassNameOf(object.Type),
                                    object.Owner->BranchLevel(), object.SeqNum()));
    };
    view.Program().SelectRung(&rung);
    view.RevealSelection();
    const RungProfile profile = ProfileRung(rung);
    for (TLadderObject* condition : profile.conditions) {
        frame(*condition);
        if (!busy.Pause(std::chrono::milliseconds(FState.Options.DebugRunInstrDelay)))
            return false;
    }
    Beep();
    view.Program().DeselectAll();
    view.DrawProgram();
    if (profile.output)
        frame(*profile.output);
    const QString summary =
        FormatText("Rung %d has %d path(s) through %d instructions", view.Program().IndexOf(rung) + 1, profile.paths,
                   profile.conditions.size() + (profile.output ? 1 : 0));
    FState.SetStatusText(Panel::Context, summary);
    FState.Log.Write(summary);
    return busy.Pause(std::chrono::milliseconds(FState.Options.DebugRunRungDelay));
}

void TCompileCommands::ShowUsage(TfrmLadderProgram& window)
{
    TModal<TfrmProgStats>(window.Name(), std::exchange(FUsage, {}), window.window()).Run();
}

} // namespace telvo::ladder
