#include "ladder/editor/shell/main_window.h"

#include "common/status/windows/status_window.h"
#include "kits/utility/telvo_utl.h"
#include "ladder/editor/dialogs/about.h"
#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/dialogs/program_mode.h"
#include "ladder/editor/model/operands.h"
#include "ladder/editor/window/accessible_view.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/choosers.h"
#include "platform/ui/icons.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

namespace telvo::ladder {
namespace {

constexpr std::chrono::milliseconds TaskPeriod(500);
constexpr int TextPanelWidth = 350;
constexpr int ProgressPanelWidth = 100;

/// A bare name is sought in the program folder.
QString ProgramPathOf(const QString& argument)
{
    const QString file = SameText(ExtensionOf(argument), ".ldr") ? argument : WithExtension(argument, ".ldr");
    return FolderOf(file).isEmpty() ? ProgramFile(file) : QFileInfo(ResolvePath(file)).absoluteFilePath();
}

} // namespace

TfrmMain::TfrmMain(TEditorState& state)
    : FState(state),
      FWorkspace(new TWorkspace(state)),
      FUnit(state, *FWorkspace),
      FCompiler(state, FUnit),
      FTaskTimer(TaskPeriod, [this] { OnTaskTimer(); })
{
    setObjectName("frmMain");
    setWindowTitle(EditorCaption);
    QApplication::setWindowIcon(IconOf(Icon::Ladder));
    TApplication::SetExceptionHandler([&state](const UnhandledException& exception) {
        state.Log.Write(exception.Text());
        if (AskToTerminateAfter(exception))
            QCoreApplication::exit(1);
    });
    const Result<> read = ReadSettings(state.Options, screen()->availableSize());

    setCentralWidget(FWorkspace);
    CreateStatusBar();
    CreateCommands();
    FProgMode = new TfrmProgMode(state, this);
    SetLogStatus(state.Options.LogStatus);
    SetDisplayStatus(state.Options.DisplayStatus);
    if (!read)
        state.Log.Write("Error: Reading .INI file");
    if (!RegExtension("ldr", QCoreApplication::applicationFilePath()))
        state.Log.Write("Could not register extension");

    connect(&state, &TEditorState::Changed, this, &TfrmMain::UpdateCommands);
    connect(&state, &TEditorState::ProgramModeRequested, this, [this] { BringToFront(*FProgMode); });
    connect(&state, &TEditorState::FrontRequested, this, [this] { BringToFront(*this); });
    connect(&state, &TEditorState::CloseRequested, this, [this] {
        // The command behind an open dialog still holds on to its program.
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
            close();
    });
    connect(FWorkspace, &TWorkspace::StopMonitoringRequested, this, [this] {
        FUnit.SetLiveMonitoring(false);
        FUnit.SetProgramRunning(false);
    });
    UpdateCommands();
}

TfrmMain::~TfrmMain()
{
    FState.disconnect(this);
    FState.Monitor.reset();
    TApplication::SetExceptionHandler(
        [](const UnhandledException& exception) { ShowError(nullptr, exception.Text()); });
}

void TfrmMain::CreateStatusBar()
{
    const auto addPanel = [this](const QString& name, Panel panel) {
        auto* label = Named<QLabel>(name);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(TextPanelWidth);
        statusBar()->addPermanentWidget(label, 1);
        connect(&FState, &TEditorState::StatusTextChanged, label, [label, panel](Panel changed, const QString& text) {
            if (changed == panel)
                label->setText(text);
        });
    };
    auto* progress = Named<QProgressBar>("ProgressBar");
    progress->setFixedWidth(ProgressPanelWidth);
    progress->setTextVisible(false);
    connect(&FState, &TEditorState::ProgressChanged, progress, [progress](int position, int maximum) {
        progress->setMaximum(maximum);
        progress->setValue(position);
    });
    addPanel("lblMessage", Panel::Message);
    statusBar()->addPermanentWidget(progress);
    addPanel("lblContext", Panel::Context);
}

void TfrmMain::Start(const QString& argument)
{
    RestorePlace(*this, FState.Options.Main.place);
    ShowInState(*this, FState.Options.Main);
    FProgMode->LoadUnits();
    if (!argument.isEmpty())
        FWorkspace->Open(ProgramPathOf(argument));
    FTaskTimer.Start();
}

void TfrmMain::OnTaskTimer()
{
    const bool mayPrompt = FTicks++ % 2 == 0 && !QApplication::activeModalWidget() && !FProgMode->isVisible();
    if (mayPrompt && FProgMode->WantsAttention())
        BringToFront(*FProgMode);
    if (FState.Monitor && FState.Monitor->ApplyMonitorRecords()) {
        for (TfrmLadderProgram* window : FWorkspace->Windows()) {
            window->View().viewport()->update();
            TellChangedLamps(window->View());
        }
    }
}

void TfrmMain::SetLogStatus(bool on)
{
    if (const Result<> set = FState.SetLogStatus(on); !set)
        Complain(this, set.Message());
}

void TfrmMain::SetDisplayStatus(bool on)
{
    FState.Options.DisplayStatus = on;
    if (FStatusWindow && !on)
        FStatusWindow->close();
    if (FStatusWindow || !on)
        return;
    auto* window = new TfrmStatusLog(FState.Log, {.caption = "Telvo 7000 Ladder - StatusLog", .grey = false}, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &TfrmStatusLog::Closed, this, [this] {
        FStatusWindow = nullptr;
        FState.Options.DisplayStatus = false;
        UpdateCommands();
    });
    FStatusWindow = window;
    window->show();
    FState.SetStatusText(Panel::Message, "App opening ...");
}

void TfrmMain::SelectFont()
{
    Settings& options = FState.Options;
    const auto font = ChooseFont(this, QFont(options.FontName, options.FontSize), {SmallestFontSize, LargestFontSize});
    if (!font)
        return;
    options.FontName = font->family();
    options.FontSize = font->pointSize();
    FWorkspace->Reload();
}

void TfrmMain::SelectWidth()
{
    int& width = FState.Options.InstructionWidth;
    const auto answer = AskText(this, "Instruction width", "Enter width:", QString::number(width));
    if (!answer)
        return;
    width = ParseDecimal(answer->trimmed()).value_or(0);
    if (width >= NarrowestInstruction && width <= WidestInstruction)
        return FWorkspace->Reload();
    width = DefaultInstructionWidth;
    for (TfrmLadderProgram* window : FWorkspace->Windows())
        window->View().DrawProgram();
    Complain(this, FormatText("Width must be between %d and %d characters", NarrowestInstruction, WidestInstruction));
}

void TfrmMain::ShowAbout()
{
    if (!FAbout)
        FAbout = CreateAboutWindow(FState.Options, this);
    BringToFront(*FAbout);
}

bool TfrmMain::CloseQuery()
{
    if (TApplication::IsTerminating())
        return true;
    if (FState.Uploader.IsUploading() || FState.LiveMonitoring()) {
        const TWaitCursor pointer(Qt::ArrowCursor);
        ShowMessage(this, "Can't close app while uploading or monitoring Mimicrun status");
        return false;
    }
    return FWorkspace->CloseAll();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    Settings& options = FState.Options;
    const TfrmLadderProgram* child = FWorkspace->Active();
    const bool withChild = child != nullptr;
    if (child) {
        const bool isNormal = !child->isMaximized() && !child->isMinimized();
        options.Child = SavedPlaceOf(*child, isNormal ? child->geometry() : options.Child.place);
    }
    if (!CloseQuery())
        return event->ignore();

    FTaskTimer.Stop();
    options.Main = SavedPlaceOf(*this, PlaceOf(*this));
    if (!WriteSettings(options, withChild))
        FState.Log.Write("Error: Writting .INI file");
    FState.SetStatusText(Panel::Message, "App closed");
    FState.Log.CloseFile();
    emit Closed();
}

} // namespace telvo::ladder
