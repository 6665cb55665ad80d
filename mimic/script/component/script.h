#pragma once

#include "mimic/controls/control.h"
#include "mimic/script/component/script_utils.h"
#include "mimic/script/editor/languages.h"

#include <array>

class QAbstractButton;

namespace telvo::mimic {

class TScriptRun;

enum class TScriptState { ssIdle, ssRun, ssStop };

/// Runs a script file on request or by the clock. A run takes place inside a tick of the step timer, and a stop
/// inside a tick that comes while the script waits.
class TScript : public TControl {
    TELVO_PUBLISHED

public:
    TScript();

    /// Clears the file name when it is another.
    void SetLanguage(TLanguage language);
    /// The name of a file that does not exist clears it.
    void SetFileName(const QString& name);
    /// Asks for a run or a stop at the next tick. Ignored while the screen is read or a script editor is open.
    void SetScriptState(TScriptState state);
    /// Opens the script editor, unless one is open, and takes its file when it closes.
    void Edit(QWidget* parent);

    /// Lets the screens work for a time slice, then gives the time since the system started.
    Duration UptimeAfterYield() const;

    void Loaded() override;

protected:
    void Paint(QPainter& painter) override;
    void Resized() override;
    void Closing() override;

private:
    enum Button { RunButton, StopButton, EditButton, ButtonCount };

    void Click(Button button);
    void UpdateButtons();
    void EnterState(TScriptState state);
    void Step();
    void CountDown();
    bool IsLiveUpdateStarting() const;
    void Run();
    void Stop();
    void Report(const script::ScriptError& error, const QString& verdict);
    QString ScriptName() const;

    TLanguage FLanguage = TLanguage::VB_Script;
    QString FFileName;
    TScriptState FScriptState = TScriptState::ssIdle;
    QString FEntryProc = "EntryProc";
    QString FExitProc = "ExitProc";
    QString FStatus;
    int FAutoRunDelay = 0;
    int FAutoRunInterval = 0;
    int FTimeSliceTicks;
    int FDelayCount = 0;
    int FIntervalCount = 0;
    bool FShowsRunning = false;
    bool FClosed = false;

    QWidget* FStatusPanel;
    std::array<QAbstractButton*, ButtonCount> FButtons;
    TScriptUtils FUtilities;
    Timer& FStepTimer;
    /// Set while the entry procedure runs.
    TScriptRun* FRun = nullptr;
};

/// Makes `TScript` known to screen files, the palette and the inspector.
void RegisterScript();

} // namespace telvo::mimic
