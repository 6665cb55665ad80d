// The menus and tool bars of the main window, and when each command is enabled.

#include "ladder/editor/shell/main_window.h"

#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/shell/palette.h"
#include "ladder/editor/shell/print_command.h"
#include "ladder/editor/window/label_editor.h"
#include "platform/ui/icons.h"

#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>

#include <utility>

namespace telvo::ladder {
namespace {

constexpr int SearchBoxWidth = 110;

void AddButton(QToolBar& buttons, QAction* action, Icon icon, const QString& hint)
{
    action->setIcon(IconOf(icon));
    action->setToolTip(hint);
    // An icon would hide the check mark.
    action->setIconVisibleInMenu(!action->isCheckable());
    buttons.addAction(action);
}

} // namespace

unsigned TfrmMain::NeedsMet() const
{
    const std::pair<Need, bool> conditions[] = {
        {Window, FWorkspace->Active()},
        {NotMonitoring, !FState.LiveMonitoring()},
        {Settled, FState.Link.IsSettled()},
        {Connected, FState.Link.IsConnected()},
        {Running, FState.ProgramRunning},
        {NotRunning, !FState.ProgramRunning},
        {NamedProgram, !FState.UploadedProgram.isEmpty()},
        {NotConserving, !FState.Options.ConserveWinResources},
        {Idle, !FState.Busy},
        {SearchBegun, FSearchBegun},
    };
    unsigned met = Nothing;
    for (const auto& [need, holds] : conditions)
        met |= holds ? need : Nothing;
    return met;
}

void TfrmMain::UpdateCommands()
{
    const unsigned met = NeedsMet();
    for (const Command& command : FCommands) {
        command.action->setEnabled((command.needs & ~met) == 0);
        if (command.isChecked)
            command.action->setChecked(command.isChecked());
    }
    for (QToolBar* bar : FToolBars)
        bar->setVisible(met & Window);
    FitToolBarRows();

    const TUnitLink& link = FState.Link;
    const QString unit = link.SelectedUnit() < 0 ? QString() : "Unit " + link.UnitDesc() + ' ';
    setWindowTitle("Telvo 7000 Ladder   < " + unit + '(' + UnitLinkStateText(link.State()) + ") >");
}

QAction* TfrmMain::Add(QWidget& owner, const QString& caption, unsigned needs, Act act)
{
    QAction* action = owner.addAction(caption);
    connect(action, &QAction::triggered, this, [this, act = std::move(act)] {
        act();
        UpdateCommands();
    });
    FCommands.push_back({action, needs | Idle});
    return action;
}

QAction* TfrmMain::AddSwitch(QWidget& owner, const QString& caption, unsigned needs, std::function<bool()> isOn,
                             std::function<void(bool)> set)
{
    QAction* action = Add(owner, caption, needs, [isOn, set = std::move(set)] { set(!isOn()); });
    action->setCheckable(true);
    FCommands.back().isChecked = std::move(isOn);
    return action;
}

void TfrmMain::AddOption(QWidget& owner, const QString& caption, bool& option)
{
    AddSwitch(
        owner, caption, Nothing, [&option] { return option; }, [&option](bool on) { option = on; });
}

QMenu& TfrmMain::AddMenu(const QString& title, unsigned needs)
{
    QMenu* menu = menuBar()->addMenu(title);
    FCommands.push_back({menu->menuAction(), needs});
    return *menu;
}

void TfrmMain::FitToolBarRows()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    int row = 0;
    for (QToolBar* bar : FToolBars) {
        if (bar->isHidden() || toolBarArea(bar) != Qt::TopToolBarArea)
            continue;
        // Its whole width, with the gap that the layout leaves after it.
        const int wanted = bar->sizeHint().width() + layout()->spacing();
        const bool breaks = row > 0 && row + wanted > room;
        if (breaks != toolBarBreak(bar)) {
            if (breaks)
                insertToolBarBreak(bar);
            else
                removeToolBarBreak(bar);
        }
        row = (breaks ? 0 : row) + wanted;
    }
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitToolBarRows();
}

QToolBar& TfrmMain::AddToolBar(const QString& name)
{
    QToolBar* bar = addToolBar(name);
    bar->setObjectName("tb" + name);
    bar->setMovable(false);
    bar->toggleViewAction()->setVisible(false);
    return *FToolBars.emplace_back(bar);
}

TfrmMain::Act TfrmMain::OnProgram(std::function<void(TfrmLadderProgram&)> act)
{
    return [this, act = std::move(act)] {
        if (TfrmLadderProgram* window = FWorkspace->Active(); window && window->View().Editor().Finish())
            act(*window);
    };
}

TfrmMain::Act TfrmMain::OnView(std::function<void(TProgramView&)> act)
{
    return [this, act = std::move(act)] {
        if (TfrmLadderProgram* window = FWorkspace->Active())
            act(window->View());
    };
}

void TfrmMain::CreateCommands()
{
    CreateFileMenu(AddToolBar("File"));
    CreateEditMenu(AddToolBar("Edit"));
    CreateProgramMenu(AddToolBar("Program"));
    CreateWindowAndHelpMenus();
    CreatePalette();
    CreateSearchPanel();
    CreateDebugPanel();
}

void TfrmMain::CreateFileMenu(QToolBar& buttons)
{
    // While a program is watched only editing stops: a window that would close the watched one asks first.
    QMenu& menu = AddMenu("&File", Nothing);
    Add(menu, "Program mode ...", Nothing, [this] { emit FState.ProgramModeRequested(); });
    menu.addSeparator();
    Add(menu, "New Program", Nothing, [this] { FWorkspace->NewProgram(); });
    QAction* load = Add(menu, "Load Program", Nothing, [this] { FWorkspace->Load(); });
    QAction* save = Add(menu, "Save Program ", Window, OnProgram(std::bind_front(&TWorkspace::Save, FWorkspace)));
    QAction* print = Add(menu, "Print ...", Window, OnProgram(PrintProgram));
    menu.addSeparator();
    AddSwitch(
        menu, "Log Status", Nothing, [this] { return FState.Options.LogStatus; },
        std::bind_front(&TfrmMain::SetLogStatus, this));
    AddSwitch(
        menu, "Display Status", Nothing, [this] { return FState.Options.DisplayStatus; },
        std::bind_front(&TfrmMain::SetDisplayStatus, this));
    AddOption(menu, "Conserve WinResources", FState.Options.ConserveWinResources);
    menu.addSeparator();
    Add(menu, "Exit", Nothing, [this] { close(); });

    AddButton(buttons, save, Icon::Save, "Save the ladder program ");
    AddButton(buttons, load, Icon::Open, "Load a ladder program");
    AddButton(buttons, print, Icon::Print, "Print");
}

void TfrmMain::CreateEditMenu(QToolBar& buttons)
{
    // While a program is watched, what would change it stays greyed, so that the rungs on the screen stay those
    // that the unit runs. Copying changes nothing, and a new font or width asks before it closes the watched window.
    QMenu& menu = AddMenu("&Edit", Nothing);
    const unsigned editing = Window | NotMonitoring;
    const unsigned clipboard = Window | NotConserving;
    AddButton(buttons, Add(buttons, "Delete", editing, OnView(&TProgramView::Delete)), Icon::Delete,
              "Delete the selected instruction or rung");
    AddButton(buttons, Add(menu, "Cut", clipboard | NotMonitoring, OnView(&TProgramView::Cut)), Icon::Cut, "Cut");
    AddButton(buttons, Add(menu, "Copy", clipboard, OnView(&TProgramView::Copy)), Icon::Copy, "Copy");
    AddButton(buttons, Add(menu, "Paste", clipboard | NotMonitoring, OnView(&TProgramView::Paste)), Icon::Paste,
              "Paste");
    Add(menu, "Change", clipboard | NotMonitoring, OnView(&TProgramView::Change));
    menu.addSeparator();
    Add(menu, "Select Instruction font ...", Window, OnProgram([this](auto&) { SelectFont(); }));
    Add(menu, "Select Instruction width ..", Window, OnProgram([this](auto&) { SelectWidth(); }));
}

void TfrmMain::CreateProgramMenu(QToolBar& buttons)
{
    QMenu& menu = AddMenu("&Program", Nothing);
    const unsigned editing = Window | NotMonitoring;
    const auto compiler = [this](auto command) { return OnProgram(std::bind_front(command, &FCompiler)); };
    QAction* check = Add(menu, "Syntax Check", editing | Settled, compiler(&TCompileCommands::SyntaxCheck));
    // A running program blocks new uploads: that of Compile and Upload as well as the Upload command's.
    QAction* compile =
        Add(menu, "Compile and Upload", editing | Settled | NotRunning, compiler(&TCompileCommands::CompileAndUpload));
    Add(menu, "Execution profile", editing, compiler(&TCompileCommands::ExecutionProfile));
    Add(menu, "Uaf and Instruction usage", editing, compiler(&TCompileCommands::ShowUsage));
    AddOption(menu, "Display usage", FState.Options.DisplayUsage);
    QAction* repaint = Add(menu, "Repaint Ladder Program", Window, OnView(&TProgramView::ShowSelection));
    menu.addSeparator();
    QAction* upload =
        Add(menu, "Upload ...", Connected | NotRunning | NotMonitoring, [this] { FUnit.ChooseAndUpload(); });
    AddOption(menu, "Upload source", FState.Options.UploadSource);
    menu.addSeparator();
    QAction* run = AddSwitch(
        menu, "Program Running", editing | Connected | NamedProgram, [this] { return FState.ProgramRunning; },
        [this](bool on) { FUnit.SetProgramRunning(on); });
    QAction* monitor = AddSwitch(
        menu, "Mimicrun status ", Running, [this] { return FState.LiveMonitoring(); },
        [this](bool on) {
            if (TfrmLadderProgram* window = FWorkspace->Active(); !window || window->View().Editor().Finish())
                FUnit.SetLiveMonitoring(on);
        });

    AddButton(buttons, repaint, Icon::Refresh, "Repaint the ladder program");
    AddButton(buttons, check, Icon::Ok, "Syntax check the program");
    AddButton(buttons, compile, Icon::Code, "Compile and upload the program");
    AddButton(buttons, upload, Icon::Upload, "Upload the program to the unit");
    buttons.addSeparator();
    AddButton(buttons, run, Icon::Run, "Run program");
    AddButton(buttons, monitor, Icon::Screen, "Mimicrun status");
}

void TfrmMain::CreateWindowAndHelpMenus()
{
    QMenu& windows = AddMenu("&Window", Nothing);
    Add(windows, "Tile", Window, [this] { FWorkspace->tileSubWindows(); });
    Add(windows, "Cascade", Window, [this] { FWorkspace->cascadeSubWindows(); });

    QMenu& help = AddMenu("&Help", Nothing);
    Add(help, "&Help", Nothing, [] {
        if (!OpenHelp("Docs\\Ladder.HLP"))
            Beep();
    });
    Add(help, "&About", Nothing, [this] { ShowAbout(); });
}

void TfrmMain::CreatePalette()
{
    auto* palette = new TPalette;
    FCommands.push_back({AddToolBar("Palette").addWidget(palette), NotMonitoring | Idle});
    const auto onView = [this](auto act) {
        return [this, act](QPoint point) { OnView([&](TProgramView& view) { (view.*act)(point); })(); };
    };
    connect(palette, &TPalette::DragBegan, this, [this](LOType type) {
        if (type != LOType::NewRung)
            FState.ChangeTargetType = type;
        OnView([type](TProgramView& view) { view.BeginDrag(type); })();
    });
    connect(palette, &TPalette::DragMoved, this, onView(&TProgramView::DragTo));
    connect(palette, &TPalette::DragEnded, this, onView(&TProgramView::Drop));
}

void TfrmMain::CreateSearchPanel()
{
    QToolBar& panel = AddToolBar("Search");
    auto* edtSearch = Named<QLineEdit>("edtSearch", "I,0,0");
    edtSearch->setFixedWidth(SearchBoxWidth);
    edtSearch->setToolTip("The data point or instruction to search for");
    panel.addWidget(edtSearch);
    using enum TProgramView::Search;
    for (const auto& [caption, search] : {std::pair("All", All), std::pair("First", First), std::pair("Next", Next)}) {
        const unsigned needs = search == Next ? Window | SearchBegun : Window;
        Add(panel, caption, needs, OnProgram([this, edtSearch, search = search](TfrmLadderProgram& window) {
                FSearchBegun |= search == First;
                window.View().Find(edtSearch->text(), search);
            }));
    }
}

void TfrmMain::CreateDebugPanel()
{
    auto* panel = Named<QToolBar>("tbDebug", "Debug panel");
    addToolBar(Qt::BottomToolBarArea, panel);
    panel->hide();
    constexpr std::pair<const char*, Step> Steps[] = {
        {"Previous node", Step::PreviousNode},       {"Next node", Step::NextNode},
        {"Start of Rung/Branch", Step::StartOfList}, {"End of Rung/Branch", Step::EndOfList},
        {"Start of Branch", Step::StartOfBranch},    {"Go into Branch", Step::IntoBranch},
    };
    const unsigned editing = Window | NotMonitoring;
    for (const auto& [caption, step] : Steps)
        Add(*panel, caption, editing, OnView([step = step](TProgramView& view) { view.Go(step); }));
    Add(*panel, "CurLO info", editing, OnView(&TProgramView::ShowInfo));
    Add(*panel, "None", editing, OnView([](TProgramView& view) {
        view.Program().DeselectAll();
        view.ShowMarkers(Markers::None);
    }));
    Add(*panel, "Show all rung nodes", editing, OnView([](TProgramView& view) { view.ShowMarkers(Markers::Nodes); }));
    Add(*panel, "Profile", editing, OnProgram(std::bind_front(&TCompileCommands::ExecutionProfile, &FCompiler)));
}

} // namespace telvo::ladder
