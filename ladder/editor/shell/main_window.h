#pragma once

#include "ladder/editor/shell/compile_commands.h"
#include "ladder/editor/shell/unit_commands.h"
#include "ladder/editor/shell/workspace.h"
#include "platform/core/timer.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <vector>

namespace telvo::ladder {

class TfrmProgMode;

/// The editor's frame. Its menus and tool bars are in main_commands.cpp.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    /// Reads the settings into `state`, which must outlive the window.
    explicit TfrmMain(TEditorState& state);
    ~TfrmMain() override;

    /// Shows the window, opens the file named on the command line, if any, and seeks the manager.
    void Start(const QString& argument);

    TWorkspace& Workspace() { return *FWorkspace; }

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// What a command needs in order to be enabled.
    enum Need : unsigned {
        Nothing = 0,
        Window = 1 << 0,
        NotMonitoring = 1 << 1,
        Settled = 1 << 2, ///< Connected, or off line.
        Connected = 1 << 3,
        Running = 1 << 4,
        NotRunning = 1 << 5,
        NamedProgram = 1 << 6,
        NotConserving = 1 << 7,
        Idle = 1 << 8,
        SearchBegun = 1 << 9,
    };

    struct Command {
        QAction* action;
        unsigned needs;
        std::function<bool()> isChecked;
    };

    using Act = std::function<void()>;

    void CreateStatusBar();
    void CreateCommands();
    void CreateFileMenu(QToolBar& buttons);
    void CreateEditMenu(QToolBar& buttons);
    void CreateProgramMenu(QToolBar& buttons);
    void CreateWindowAndHelpMenus();
    void CreatePalette();
    void CreateSearchPanel();
    void CreateDebugPanel();
    QToolBar& AddToolBar(const QString& name);
    QMenu& AddMenu(const QString& title, unsigned needs);
    QAction* Add(QWidget& owner, const QString& caption, unsigned needs, Act act);
    QAction* AddSwitch(QWidget& owner, const QString& caption, unsigned needs, std::function<bool()> isOn,
                       std::function<void(bool)> set);
    void AddOption(QWidget& owner, const QString& caption, bool& option);
    /// Acts on the active program, once an open edit box has been accepted.
    Act OnProgram(std::function<void(TfrmLadderProgram&)> act);
    Act OnView(std::function<void(TProgramView&)> act);

    unsigned NeedsMet() const;
    void UpdateCommands();
    void OnTaskTimer();
    void SetLogStatus(bool on);
    void SetDisplayStatus(bool on);
    void SelectFont();
    void SelectWidth();
    void ShowAbout();
    bool CloseQuery();

    TEditorState& FState;
    TWorkspace* FWorkspace;
    TUnitCommands FUnit;
    TCompileCommands FCompiler;
    TfrmProgMode* FProgMode = nullptr;
    QPointer<QWidget> FStatusWindow;
    QPointer<QWidget> FAbout;
    std::vector<Command> FCommands;
    std::vector<QToolBar*> FToolBars;
    /// Lays the tool bars out in as many rows as the window's width needs, so that none hides a command behind its
    /// overflow button.
    void FitToolBarRows();
    Timer FTaskTimer;
    unsigned FTicks = 0;
    bool FSearchBegun = false;
};

} // namespace telvo::ladder
