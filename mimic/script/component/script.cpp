#include "mimic/script/component/script.h"

#include "mimic/editors/design_registry.h"
#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "mimic/screen/screen_form.h"
#include "mimic/script/component/script_run.h"
#include "mimic/script/editor/script_editor.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/messages/message_window.h"
#include "platform/messages/pump.h"
#include "platform/ui/modal.h"

#include <QPainter>
#include <QScopeGuard>
#include <QToolButton>

namespace telvo::mimic {

using enum TScriptState;

namespace {

constexpr const char* LanguageNames[] = {"VB_Script", "Java_Script", "Delphi_Script"};
constexpr const char* StateNames[] = {"ssIdle", "ssRun", "ssStop"};
constexpr const char* ButtonCaptions[] = {"Run", "Stop", "Edit"};
constexpr QSize InitialSize(100, 50);
constexpr int ButtonHeight = 16;
constexpr int ButtonLetterHeight = 10;
constexpr std::chrono::seconds StepInterval(1);
constexpr int UsualTimeSlice = 10;
constexpr int ShortestTimeSlice = 2;
constexpr int LongestTimeSlice = 1000;

} // namespace

const TClass& TScript::StaticClass()
{
    using P = Published<TScript>;
    const auto autoRun = [](const char* name, int TScript::*seconds, int TScript::*count) {
        const auto set = [=](TScript& self, int value) {
            self.*seconds = std::max(value, 0);
            self.*count = value;
        };
        return P::Access(name, seconds, set).Default(0);
    };
    const auto fileText = [](const TScript& self) -> QString {
        return self.FFileName.isEmpty() ? "Empty" : FileNameOf(self.FFileName);
    };
    const auto timerCount = [](const TScript& self) {
        return int(std::chrono::floor<std::chrono::seconds>(self.UptimeAfterYield()).count());
    };
    const auto setTimeSlice = [](TScript& self, int value) {
        self.FTimeSliceTicks = value < ShortestTimeSlice || value > LongestTimeSlice ? UsualTimeSlice : value;
    };
    static const TClass type =
        P::Class("TScript", &TControl::StaticClass(),
                 {
                     P::Access("Language", &TScript::FLanguage, &TScript::SetLanguage).Names(LanguageNames),
                     P::Access("FileName", &TScript::FFileName, &TScript::SetFileName),
                     P::Access("ScriptState", &TScript::FScriptState, &TScript::SetScriptState).Names(StateNames),
                     P::ReadOnly("EditScript", fileText).NotStored(),
                     P::Field("EntryProc", &TScript::FEntryProc),
                     P::Field("ExitProc", &TScript::FExitProc),
                     P::Field("Status", &TScript::FStatus),
                     autoRun("AutoRunDelay", &TScript::FAutoRunDelay, &TScript::FDelayCount),
                     autoRun("AutoRunInterval", &TScript::FAutoRunInterval, &TScript::FIntervalCount),
                     P::ReadOnly("TimerCount", timerCount).NotStored(),
                     P::ReadOnly("RunSema", [](const TScript& self) { return self.FRun ? 1 : 0; }).NotStored(),
                     P::Access("TimeSliceTicks", &TScript::FTimeSliceTicks, setTimeSlice).Default(UsualTimeSlice),
                 });
    return type;
}

TScript::TScript()
    : TControl(InitialSize, Kind::Script),
      FTimeSliceTicks(UsualTimeSlice),
      FStatusPanel(new QWidget(&Widget())),
      FUtilities(*this, *FStatusPanel),
      FStepTimer(AddTimer(StepInterval, [this] { Step(); }))
{
    SetHint("TScript");
    FStepTimer.SetReentrant(true);
    QFont font;
    font.setPixelSize(ButtonLetterHeight);
    for (const Button which : {RunButton, StopButton, EditButton}) {
        QAbstractButton* button = FButtons[which] = new QToolButton(&Widget());
        button->setText(ButtonCaptions[which]);
        button->setFont(font);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this, which] { Guarded([&] { Click(which); }); });
    }
    TScript::Resized();
    UpdateButtons();
}

void TScript::Paint(QPainter& painter)
{
    painter.fillRect(Widget().rect(), ToQColor(clBtnFace));
    painter.fillRect(FStatusPanel->geometry(), ToQColor(FShowsRunning ? clLime : clRed));
    painter.drawText(FStatusPanel->geometry(), Qt::AlignCenter | Qt::TextWordWrap, FStatus);
}

void TScript::Resized()
{
    const int buttonHeight = std::min(ButtonHeight, Height() / 2);
    FStatusPanel->setGeometry(0, 0, Width(), Height() - buttonHeight);
    for (int index = 0; index < ButtonCount; ++index)
        FButtons[index]->setGeometry(index * Width() / ButtonCount, FStatusPanel->height(), Width() / ButtonCount,
                                     buttonHeight);
}

void TScript::UpdateButtons()
{
    FShowsRunning = FScriptState == ssRun;
    FButtons[RunButton]->setEnabled(!FShowsRunning && FileExists(FFileName));
    FButtons[StopButton]->setEnabled(FShowsRunning);
    FButtons[EditButton]->setEnabled(!FShowsRunning);
    Widget().update();
}

void TScript::Click(Button button)
{
    if (IsDesigning())
        return;
    if (button == EditButton)
        Edit(Widget().window());
    else
        SetScriptState(button == RunButton ? ssRun : ssStop);
}

void TScript::Edit(QWidget* parent)
{
    if (TfrmScriptEdit::IsOpen())
        return;
    const THold hold(*this);
    FStepTimer.Stop();
    TModal<TfrmScriptEdit> editor(FLanguage, FFileName, parent);
    editor.Run();
    if (editor.Exists())
        SetFileName(editor->FileName());
    FStepTimer.SetActive(!FClosed);
}

void TScript::SetLanguage(TLanguage language)
{
    if (std::exchange(FLanguage, language) != language)
        SetFileName({});
}

void TScript::SetFileName(const QString& name)
{
    FFileName = FileExists(name) ? name : QString();
    UpdateButtons();
}

void TScript::SetScriptState(TScriptState state)
{
    if (!IsLoading() && !TfrmScriptEdit::IsOpen())
        EnterState(state);
}

void TScript::EnterState(TScriptState state)
{
    if (std::exchange(FScriptState, state) == state)
        return;
    if (IsDesigning())
        PostTo(Host().MainWindow(), {MSG_REFRESH_INSPECTOR});
    FStepTimer.SetActive(!FClosed);
}

void TScript::Loaded()
{
    TControl::Loaded();
    if (!IsDesigning() && FAutoRunDelay > 0)
        FDelayCount = FAutoRunDelay;
    if (FAutoRunInterval > 0)
        FIntervalCount = FAutoRunInterval;
    FStatus.clear();
    FStepTimer.Start();
}

Duration TScript::UptimeAfterYield() const
{
    TScriptRun::Yield([this] { PumpDuring(std::chrono::milliseconds(FTimeSliceTicks)); });
    return Clock::Now().time_since_epoch();
}

void TScript::Step()
{
    FStepTimer.Stop();
    const auto restart = qScopeGuard([this] { FStepTimer.SetActive(!FClosed); });
    try {
        if (FScriptState == ssStop)
            Stop();
        else if (FScriptState == ssIdle)
            CountDown();
        else if (!FRun && FileExists(FFileName) && !IsLiveUpdateStarting())
            Run();
    } catch (const Exception& exception) {
        Host().ShowMessage(MessageOf(exception));
        EnterState(ssIdle);
        UpdateButtons();
    }
}

void TScript::CountDown()
{
    if (IsDesigning())
        return;
    if (FDelayCount > 0) {
        if (--FDelayCount == 0)
            SetScriptState(ssRun);
    } else if (FIntervalCount > 0 && --FIntervalCount == 0) {
        SetScriptState(ssRun);
        FIntervalCount = FAutoRunInterval;
    }
}

/// The start waits with messages flowing, and could not go on beneath a script that loops.
bool TScript::IsLiveUpdateStarting() const
{
    const auto* screen = dynamic_cast<const TfrmRTForm*>(Owner());
    return Host().IsLiveUpdateStarting() || (screen && screen->State == TRTFormState::StartRun);
}

void TScript::Run()
{
    UpdateButtons();
    Host().SetStatusText(FormatText("Running script <%s>", ScriptName()));
    TScriptRun run(FLanguage);
    FRun = &run;
    ++Host().RunningScripts;
    const auto finish = qScopeGuard([this] {
        EnterState(ssIdle);
        --Host().RunningScripts;
        FRun = nullptr;
        UpdateButtons();
    });

    script::Outcome outcome = run.Load(FFileName, *Owner(), FUtilities);
    if (outcome)
        outcome = run.Call(FEntryProc);
    if (!outcome && !run.IsCancelled())
        Report(outcome.Failure(), "Run Failed");
}

void TScript::Stop()
{
    if (FRun && !FRun->IsCancelled()) {
        UpdateButtons();
        Host().SetStatusText(FormatText("Stopping <%s> script", ScriptName()));
        if (const script::Outcome outcome = FRun->Call(FExitProc); !outcome && !FRun->IsCancelled()) {
            // Nothing else would ever end the entry procedure's loop.
            FRun->Cancel();
            Report(outcome.Failure(), "Stop Failed");
        }
    }
    EnterState(ssIdle);
    UpdateButtons();
}

void TScript::Closing()
{
    FClosed = true;
    if (!FRun)
        return;
    if (FScriptState != ssIdle)
        Stop();
    FRun->Cancel();
}

void TScript::Report(const script::ScriptError& error, const QString& verdict)
{
    Host().WriteLog(FormatText("Script <%s>: %s", ScriptName(), error.message));
    if (error.at)
        Host().ShowMessage(FormatText("Error at line %d char %d.", error.at.line, error.at.column));
    Host().ShowMessage(verdict);
}

QString TScript::ScriptName() const
{
    return WithExtension(FileNameOf(FFileName), {});
}

void RegisterScript()
{
    RegisterClasses<TScript>();
    const auto edit = [](const EditedProperty& edited, QWidget* parent) -> PropertyChange {
        auto& script = static_cast<TScript&>(edited.component);
        const Value before = script.Get("FileName");
        script.Edit(parent);
        // The script has taken the file already; this only has the screen marked as changed.
        return script.Get("FileName") == before ? PropertyChange() : [](const EditedProperty&) {};
    };
    RegisterPropertyEditor("TScript.EditScript", {.dialog = edit, .readOnlyText = true, .singleSelection = true});
}

} // namespace telvo::mimic
