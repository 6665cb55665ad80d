#include "ladder/editor/shell/workspace.h"

#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/model/program_file.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/ui/choosers.h"

#include <algorithm>

namespace telvo::ladder {
namespace {

FileChoice ProgramChoice(const QString& title, const QString& folder, const QString& name = {})
{
    return {title, "Ladder program (*.ldr)|*.LDR", "ldr", folder, name};
}

} // namespace

void ShowInState(QWidget& window, const WindowPlace& saved)
{
    if (saved.state == WindowPlace::Maximized)
        window.showMaximized();
    else if (saved.state == WindowPlace::Minimized)
        window.showMinimized();
    else
        window.show();
}

WindowPlace SavedPlaceOf(const QWidget& window, const QRect& normalPlace)
{
    return {normalPlace, window.isMinimized()   ? WindowPlace::Minimized
                         : window.isMaximized() ? WindowPlace::Maximized
                                                : WindowPlace::Normal};
}

TWorkspace::TWorkspace(TEditorState& state) : FState(state)
{
    setObjectName("Workspace");
    connect(this, &QMdiArea::subWindowActivated, this, &TWorkspace::NoteActiveWindow);
}

TWorkspace::~TWorkspace()
{
    // The base class activates windows as it deletes them.
    disconnect(this, &QMdiArea::subWindowActivated, this, nullptr);
}

QList<TfrmLadderProgram*> TWorkspace::Windows() const
{
    // A closed window lingers until it is deleted.
    QList<TfrmLadderProgram*> windows;
    for (QMdiSubWindow* child : subWindowList()) {
        if (auto* window = qobject_cast<TfrmLadderProgram*>(child); window && window->IsOpen())
            windows << window;
    }
    return windows;
}

TfrmLadderProgram* TWorkspace::Active() const
{
    auto* window = qobject_cast<TfrmLadderProgram*>(currentSubWindow());
    if (window && window->IsOpen())
        return window;
    return FLastActive && FLastActive->IsOpen() ? FLastActive.get() : Windows().value(0);
}

TfrmLadderProgram* TWorkspace::Activate(const QString& name)
{
    for (TfrmLadderProgram* window : Windows()) {
        if (window->Name() == name) {
            setActiveSubWindow(window);
            return window;
        }
    }
    return nullptr;
}

void TWorkspace::NoteActiveWindow()
{
    TfrmLadderProgram* active = Active();
    if (active == FLastActive)
        return;
    FLastActive = active;
    if (active && !FState.IsLocked()) {
        FState.UploadedProgram = active->Name();
        active->View().ShowSelection();
    }
    emit FState.Changed();
}

TfrmLadderProgram& TWorkspace::NewProgram()
{
    auto* window = new TfrmLadderProgram(FState);
    connect(window, &TfrmLadderProgram::SaveRequested, this, [this, window] { Save(*window); });
    connect(window, &TfrmLadderProgram::StopMonitoringRequested, this, &TWorkspace::StopMonitoringRequested);
    connect(window, &TfrmLadderProgram::Closed, this, [this] {
        FState.SetStatusText(Panel::Context, {});
        NoteActiveWindow();
        emit FState.Changed();
    });
    addSubWindow(window);
    const WindowPlace& saved = FState.Options.Child;
    window->setGeometry(saved.place);
    if (!rect().contains(saved.place.topLeft()))
        window->move(0, 0);
    ShowInState(*window, saved);
    setActiveSubWindow(window);
    window->View().setFocus();
    NoteActiveWindow();
    return *window;
}

void TWorkspace::Load()
{
    const auto path = ChooseFileToOpen(this, ProgramChoice("Load a Ladder Program", FState.Options.DataDir));
    if (!path)
        return;
    for (TfrmLadderProgram* window : Windows()) {
        if (window->Name() == TfrmLadderProgram::NewName && !window->Program().Modified)
            window->close();
    }
    while (TfrmLadderProgram* same = Activate(ProgramNameOf(*path))) {
        if (!Confirm(this, "The Program is already loaded, overwrite it ?") || !same->close())
            return;
    }
    FState.Options.DataDir = FolderOf(*path);
    Open(*path);
}

void TWorkspace::Open(const QString& path, const QString& failure)
{
    std::optional<TWaitCursor> waiting(std::in_place);
    TfrmLadderProgram& window = NewProgram();
    TLadderProgram& program = window.Program();
    window.SetFile(path);
    FState.SetStatusText(Panel::Message, FormatText("Loading <%s>", window.Name()));
    const auto loaded = LoadProgram(program, path, [&](LoadCounts counts) {
        window.View().DrawProgram();
        emit FState.ProgressChanged(counts.rungs, MaxRungs);
        FState.SetStatusText(Panel::Context,
                             FormatText("Building rung <%d>, instruction <%d>", counts.rungs, counts.instructions));
    });
    program.SelectRung(program.Rungs().front().get());
    window.View().ShowSelection();
    FState.UploadedProgram = window.Name();
    FState.SetStatusText(Panel::Message, {});
    emit FState.ProgressChanged(0, MaxRungs);
    emit FState.Changed();
    waiting.reset();

    if (!loaded) {
        FState.Log.Write(loaded.Message());
        return Complain(this, FormatText(failure, window.Name()));
    }
    FState.SetStatusText(Panel::Context, FormatText("%d Rung(s) containing %d Instructions loaded", loaded->rungs,
                                                    loaded->instructions));
}

void TWorkspace::Save(TfrmLadderProgram& window)
{
    const QString preset = window.File().isEmpty() ? window.Name() : FileNameOf(window.File());
    const auto chosen =
        ChooseFileToSave(this, ProgramChoice("Save the Ladder Program", FState.Options.DataDir, preset));
    if (!chosen)
        return;
    const QString fileName = CleanFileName(FileNameOf(*chosen));
    const QString path = JoinPath(FolderOf(*chosen), fileName);
    if (fileName != FileNameOf(*chosen) && FileExists(path) &&
        !Confirm(this, FormatText("The program is saved as %s, which already exists. Replace it ?", fileName)))
        return;

    FState.Options.DataDir = FolderOf(path);
    FState.SetStatusText(Panel::Message, FormatText("Saving <%s>", ProgramNameOf(path)));
    const Result<> saved = SaveProgram(window.Program(), path);
    FState.SetStatusText(Panel::Message, {});
    if (!saved) {
        FState.Log.Write("ERROR: SaveProgram() " + saved.Message());
        return Complain(this, FormatText("ERROR: Saving %s", ProgramNameOf(path)) + '\n' + saved.Message());
    }
    window.SetFile(path);
    window.Program().Modified = false;
    if (&window == Active() && !FState.IsLocked())
        FState.UploadedProgram = window.Name();
    emit FState.Changed();
}

void TWorkspace::Reload()
{
    for (TfrmLadderProgram* window : Windows())
        window->View().DrawProgram();
    TfrmLadderProgram* active = Active();
    if (active && FileExists(active->File()) && active->close())
        Open(QString(active->File()), "ERROR: re-loading %s");
}

bool TWorkspace::CloseAll()
{
    while (TfrmLadderProgram* window = Active()) {
        if (!window->close())
            return false;
    }
    return true;
}

} // namespace telvo::ladder
