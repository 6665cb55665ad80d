#include "ladder/editor/shell/unit_commands.h"

#include "kits/utility/telvo_utl.h"
#include "ladder/editor/compile/assembling.h"
#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/model/program_file.h"
#include "ladder/editor/shell/busy_guard.h"
#include "platform/core/clock.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/ui/choosers.h"

#include <QFileInfo>

namespace telvo::ladder {
namespace {

// The Program Running mark is the editor's own: the unit is not told, and its ladder runs only once the manager starts
// it.
constexpr auto RunningInTheEditor = "marked as running in the editor; the unit runs it once the manager starts it";
constexpr auto StoppedInTheEditor = "no longer marked as running in the editor";

} // namespace

void TUnitCommands::ChooseAndUpload()
{
    if (FState.Link.SelectedUnit() < 0) {
        Complain(&FWorkspace, "You must select a Unit");
        emit FState.ProgramModeRequested();
        return;
    }
    FileChoice choice{"Upload a Ladder Program to the Telvo Unit <" + FState.Link.UnitDesc() + '>',
                      "Ladder program (*.lod)|*.LOD", "lod", FState.Options.DataDir};
    if (const TfrmLadderProgram* active = FWorkspace.Active()) {
        const QString image = ResolvePath(BuildFiles{choice.folder, active->Name()}.LoadImage());
        choice.fileName = FileExists(image) ? image : QString();
    }
    const auto path = ChooseFileToOpen(&FWorkspace, choice);
    if (!path)
        return;
    if (IsLoadImageStale(*path)) {
        Beep();
        if (!Confirm(&FWorkspace, "The Program file has changed, it should be re-compiled. "
                                  "Do you still want to upload this version ?"))
            return;
    }
    Upload(*path);
}

void TUnitCommands::Upload(const QString& path)
{
    const bool uploaded = UploadProgram(path);
    emit FState.ProgressChanged(0, TUploader::WaitSteps);
    if (!uploaded) {
        FState.Log.Write(FormatText("ERROR: Uploading file <%s>", FileNameOf(path)));
        Complain(&FWorkspace, FormatText("Uploading file <%s> failed", FileNameOf(path)));
    }
}

bool TUnitCommands::UploadProgram(const QString& path)
{
    const auto image = ReadLoadImage(path);
    if (!image) {
        FState.Log.Write(image.Message());
        Complain(&FWorkspace, image.Message());
        return false;
    }
    const TBusy busy(FState);
    const TWaitCursor waiting;
    const QString unit = FState.Link.UnitDesc();
    FState.SetStatusText(Panel::Message, FormatText("Uploading program <%s> to Unit <%s>", ProgramNameOf(path), unit));
    int steps = 0;
    const TUploader::WaitStep step = [&] {
        emit FState.ProgressChanged(steps++ % TUploader::WaitSteps + 1, TUploader::WaitSteps);
        return !TApplication::IsTerminating();
    };

    const UploadResult result = FState.Uploader.UploadCode(*image, step);
    if (result != UploadResult::Ok) {
        FState.UploadedProgram.clear();
        FState.SetStatusText(Panel::Context,
                             FormatText("Upload of code to Unit <%s> %s.", unit, UploadResultText(result)));
        return false;
    }
    FState.SetStatusText(Panel::Context, FormatText("%d bytes of program <%s> code uploaded.", image->size(),
                                                    RemoveFileExt(FileNameOf(path))));
    FState.UploadedProgram = ProgramNameOf(path);
    FState.UploadTime = Clock::WallTime();
    if (FState.Options.UploadSource)
        UploadSource(ResolvePath(WithExtension(path, ".LDR")), step);
    return true;
}

void TUnitCommands::UploadSource(const QString& path, const TUploader::WaitStep& step)
{
    if (!FileExists(path))
        return;
    const qint64 size = QFileInfo(path).size();
    if (size > MaxUploadBytes) {
        const TWaitCursor pointer(Qt::ArrowCursor);
        return ShowMessage(&FWorkspace, "Source file to big to upload");
    }
    const UploadResult result = FState.Uploader.UploadSource(path, step);
    FState.SetStatusText(Panel::Context, FormatText("Upload of %d source bytes to Unit <%s> %s.", size,
                                                    FState.Link.UnitDesc(), UploadResultText(result)));
}

void TUnitCommands::SetProgramRunning(bool running)
{
    const QString name = FState.UploadedProgram;
    FState.ProgramRunning = running && FWorkspace.Activate(name);
    emit FState.Changed();
    if (FState.ProgramRunning != running) {
        FState.SetStatusText(Panel::Message, "ERROR:\tStarting/Stopping ladder program");
        return Complain(&FWorkspace, FormatText("The uploaded program <%s> is not in a Window, can't run", name));
    }
    // The upload left the unit's ladder disabled, so the text must not say that the unit runs the program.
    FState.SetStatusText(Panel::Message, FormatText("The Ladder program <%s> is ", name) +
                                             (running ? RunningInTheEditor : StoppedInTheEditor));
}

void TUnitCommands::SetLiveMonitoring(bool on)
{
    const QString name = FState.UploadedProgram;
    FState.Monitor.reset();
    if (TfrmLadderProgram* window = on ? FWorkspace.Activate(name) : nullptr) {
        window->Program().SelectRung(nullptr);
        FState.Monitor.emplace(window->Program(), FState.Link, FState.Log);
    }
    for (TfrmLadderProgram* window : FWorkspace.Windows())
        window->View().DrawProgram();
    emit FState.Changed();
    if (FState.LiveMonitoring() != on) {
        FState.SetStatusText(Panel::Message, "ERROR:\tStarting/Stopping Mimicrun status");
        return Complain(&FWorkspace,
                        FormatText("The uploaded program <%s> is not in a Window, can't monitor status", name));
    }
    FState.SetStatusText(Panel::Message,
                         FormatText("The Mimicrun status of program <%s> is ", name) + (on ? "enabled" : "disabled"));
}

} // namespace telvo::ladder
