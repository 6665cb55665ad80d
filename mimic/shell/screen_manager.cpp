#include "mimic/shell/screen_manager.h"

#include "mimic/model/host.h"
#include "mimic/shell/registration.h"
#include "platform/core/number_text.h"

namespace telvo::mimic {

using enum TRTFormState;

TScreenManager::TScreenManager(QWidget& mainWindow) : FMainWindow(mainWindow)
{
    RegisterScreenClasses();
    FTools = CreateDesignTools(*this);
}

TScreenManager::~TScreenManager()
{
    // The run holds its screen, and so must end first.
    if (FEngine.LiveScreen())
        FEngine.Stop();
}

TScreenManager::TCommand::~TCommand()
{
    --FManager.FCommands;
    emit FManager.Changed();
}

std::vector<TfrmRTForm*> TScreenManager::OpenScreens() const
{
    std::vector<TfrmRTForm*> screens;
    std::ranges::transform(FScreens, std::back_inserter(screens), &std::unique_ptr<TfrmRTForm>::get);
    return screens;
}

void TScreenManager::SetForm(TfrmRTForm* screen, bool force)
{
    Host().WriteLog(FormatText("SetForm(%x) pCurrentRTForm=%x, Force=%d", quintptr(screen), quintptr(FCurrent), force));
    if (force || screen != FCurrent) {
        FCurrent = screen;
        if (!screen || (!RunningScreen() && FPropertyEditorVisible))
            FTools->Inspect(screen);
    }
    if (screen)
        screen->Widget().show();
    emit Changed();
}

void TScreenManager::ShowPropertyEditor(bool on)
{
    Host().WriteLog(FormatText("ShowPropertyEditor(%d)", on));
    FPropertyEditorVisible = on;
    FTools->ShowInspector(on);
}

void TScreenManager::Activated(TfrmRTForm& screen)
{
    // A dialog that closes activates the window behind it, in the middle of the command that opened it.
    if (FCommands > 0 || screen.State == Closed)
        return;
    Host().WriteLog(FormatText("Form <%s> OnActivate(), pSelf=<%x>", screen.ScreenName, quintptr(&screen)));
    screen.ShowMode(screen.State);
    Host().Options.designing = screen.State != Run && screen.State != TRTFormState::StartRun;
    SetForm(&screen, true);
}

void TScreenManager::SwitchMode()
{
    bool& designing = Host().Options.designing;
    designing = !designing;
    const TCommand command(*this);
    if (!FCurrent)
        return;
    TfrmRTForm& screen = *FCurrent;
    const THold hold(screen);
    const QString refusal = designing ? SwitchToDesign(screen) : SwitchToRun(screen);
    screen.ShowMode(screen.State);
    if (!refusal.isEmpty()) {
        designing = !designing;
        Host().Complain(refusal);
    }
}

QString TScreenManager::SwitchToRun(TfrmRTForm& screen)
{
    if (!Host().ServerConnected)
        return "Telvo server not Running";
    if (const auto* live = static_cast<const TfrmRTForm*>(FEngine.LiveScreen()))
        return FormatText("<%s> is already Running", live->ScreenName);
    if (screen.State == Design)
        screen.State = TRTFormState::StartRun;
    return {};
}

QString TScreenManager::SwitchToDesign(TfrmRTForm& screen)
{
    if (screen.State == Design)
        return {};
    if (!screen.Designer())
        return FormatText("Can't change the Form <%s> from Run to Design mode.\rYou must close it and then reload it "
                          "in Design mode",
                          screen.ScreenName);
    screen.State = Design;
    StopRun(screen);
    if (screen.State == Design) {
        ShowPropertyEditor(true);
        SetForm(&screen, true);
        screen.SwitchDesigner(true);
    }
    return {};
}

void TScreenManager::StopRun(const TfrmRTForm& screen)
{
    if (FEngine.LiveScreen() == &screen) {
        FEngine.Stop();
        emit LiveChanged(false);
    }
}

void TScreenManager::Tick()
{
    if (!FCurrent)
        return;
    TfrmRTForm& screen = *FCurrent;
    const THold hold(screen);
    if (screen.State == TRTFormState::StartRun && FCommands == 0)
        StartRun(screen);
    if (screen.State == Run)
        FEngine.ApplyLiveValues();
    if (screen.State != Design)
        screen.RaiseStayOnTopControls();
}

void TScreenManager::StartRun(TfrmRTForm& screen)
{
    bool started = false;
    if (!Host().ServerConnected) {
        Host().SetStatusText("Telvo server not running");
    } else {
        emit LiveChanged(true);
        started = FEngine.Start(screen, screen.ScreenName);
        emit LiveChanged(FEngine.LiveScreen() != nullptr);
        // It was closed or switched back while the start waited.
        if (screen.State != TRTFormState::StartRun)
            return;
        if (!started)
            Host().SetStatusText(FormatText("Can't start mimicrun update of Form <%s>", screen.ScreenName));
    }

    if (started && screen.SwitchDesigner(false)) {
        screen.State = Run;
        Host().Options.designing = false;
        ShowPropertyEditor(false);
    } else if (screen.Designer()) {
        screen.State = Design;
        Host().Options.designing = true;
        screen.SetDesigning(true);
        StopRun(screen);
    } else {
        screen.State = CannotRun;
    }
    screen.ShowMode(screen.State == Run ? Run : CannotRun);
    screen.Widget().show();
    emit Changed();
}

} // namespace telvo::mimic
