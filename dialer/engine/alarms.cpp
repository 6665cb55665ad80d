#include "dialer/engine/alarms.h"

#include "dialer/calls/email_call.h"
#include "dialer/calls/pager_calls.h"
#include "kits/siren/alarm_texts.h"
#include "platform/core/number_text.h"
#include "platform/messages/pump.h"

#include <algorithm>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;

/// However long a tick took, a countdown loses no more than this.
constexpr seconds LongestTick = 10s;
constexpr std::chrono::milliseconds StopPatience = 900ms;
constexpr std::chrono::minutes FinishedAlarmLife = 5min;

QString StatusTextOf(const TQueEntry* entry)
{
    return entry ? AlarmStatusToStr(entry->status) : QString();
}

} // namespace

TAlarms::TAlarms(TSerialLine& line, const DialerSettings& settings, TDialerLog& log, IOperator& theOperator)
    : FLog(log),
      FOperator(theOperator),
      FPort(line, settings, log, theOperator),
      FContext(settings, log, FUnits, FQue, FPort),
      FTimer(1s, [this] { TmrHandler(); })
{
    InstallCall(dt_Email, std::make_unique<TEmailCall>(FContext));
    InstallCall(dt_AlphaNumPg, std::make_unique<TTapCall>(FContext));
    InstallCall(dt_NumPg, std::make_unique<TNumericPageCall>(FContext));

    connect(&FPort, &TDialPort::ModemEventOccurred, this, &TAlarms::TakeModemEvent);
    connect(&FQue, &TQue::CurrentLost, &FPort, &TDialPort::Abort);
    connect(&FWatchDog, &TWatchDog::Stalled, this, &TAlarms::Unstall, Qt::QueuedConnection);
}

TAlarms::~TAlarms() = default;

void TAlarms::InstallVoiceMenu(std::unique_ptr<IVoiceMenu> menu)
{
    FVoiceMenu = std::move(menu);
    InstallCall(dt_Voice, std::make_unique<TVoiceCall>(FContext, *FVoiceMenu));
}

void TAlarms::SetRunning(bool running)
{
    if (running == FRunning || FShuttingDown)
        return;
    if (!running && !PumpUntil([this] { return FPort.State() == ps_Idle; }, StopPatience))
        return;
    FRunning = running;
    FTimer.SetActive(running);
}

void TAlarms::BeginShutdown()
{
    FShuttingDown = true;
    FRunning = false;
    FTimer.Stop();
    FPort.Interrupt();
}

void TAlarms::Shutdown()
{
    BeginShutdown();
    FPort.BeginStep();
    if (FPort.State() != ps_Idle)
        Guard([this] { AbortCall(); });
    // What has to be hung up still is, but nothing is waited out.
    FPort.Interrupt();
    Guard([this] { CleanUpEndedCall(); });
    FPort.StopRecording();
}

bool TAlarms::SetAlarmFlags(int id, AlarmFlags flags, bool on)
{
    const bool found = FQue.SetFlags(id, flags, on);
    FLog.LogMessage(FormatText("SetAlarmFlags-> Id=%d Flags=%s State=%s %s", id, AlarmFlagsToStr(flags), BoolToStr(on),
                               found ? "Ok" : "Failed"));
    return found;
}

bool TAlarms::IniUnit(int unitId, const QString& callZones, const QString& folder)
{
    return WhenIdle(IdleTaskKind::IniUnit, FormatText("IniUnitTask Id=%d", unitId),
                    [this, unitId, callZones, folder] { return FUnits.IniUnit(unitId, callZones, folder); });
}

bool TAlarms::IniGlobalWavDir(const QString& folder)
{
    return WhenIdle(IdleTaskKind::IniGlobalWavDir, "IniGlobalWavDirTask path=" + folder, [this, folder] {
        FGlobalWavDir = folder;
        return true;
    });
}

/// It does not wait for the call to end: a tick that began inside such a wait would hold the client for minutes.
bool TAlarms::WhenIdle(IdleTaskKind kind, const QString& name, const std::function<bool()>& work)
{
    if (FRunning && FPort.State() != ps_Idle) {
        FTasks.Add(kind, name, work);
        return true;
    }
    FTasks.Run();
    const bool done = work();
    SetRunning(true);
    return done;
}

void TAlarms::AddDeleteOldAlarmsTask()
{
    if (FTasks.TaskCount(IdleTaskKind::DeleteOldAlarms) == 0)
        FTasks.Add(IdleTaskKind::DeleteOldAlarms, "DeleteOldAlarmsTask", [this] { DeleteOldAlarms(); });
}

void TAlarms::DeleteOldAlarms()
{
    for (const int id : std::vector(FQue.Ids())) {
        const DateTime finishedAt = FQue.FindAlarm(id)->finishedAt;
        if (!finishedAt.IsZero() && Clock::WallTime() - finishedAt >= FinishedAlarmLife)
            FQue.Remove(id);
    }
}

void TAlarms::TmrHandler()
{
    const seconds elapsed = CountTicks();
    FTotalSeconds += static_cast<int>(elapsed.count());
    if (!FRunning)
        return;
    FPort.BeginStep();
    Guard([&] { Step(elapsed); });
    Guard([this] { CleanUpEndedCall(); });
    if (FTimer.IsActive())
        FTimer.Start();
}

seconds TAlarms::CountTicks()
{
    const std::optional<Instant> last = std::exchange(FLastTick, Clock::Now());
    return last ? std::min(std::chrono::floor<seconds>(*FLastTick - *last + 500ms), LongestTick) : 1s;
}

void TAlarms::Guard(const std::function<void()>& step)
{
    try {
        step();
    } catch (const StepInterrupted&) {
        // Whoever interrupted has set the state from which the next tick goes on.
    } catch (const std::exception& exception) {
        FLog.LogMessage("TmrHandler(): " + MessageOf(exception));
    }
}

void TAlarms::Step(seconds elapsed)
{
    switch (FPort.State()) {
    case ps_Idle:
        return LookForWork();
    case ps_Init:
        return FPort.InitializePort();
    case ps_Hangup:
        return FPort.HangupPort();
    case ps_Cancel:
        return FPort.CancelPort();
    case ps_Abort:
        return AbortCall();
    case ps_Answer:
    case ps_Answered:
        return FCallBackWait.Step(elapsed, FVoiceMenu.get());
    default:
        return FContext.IsCalling() ? FCall->Step(elapsed) : StartCall();
    }
}

void TAlarms::LookForWork()
{
    FTasks.Run();
    if (!FQue.NextAlarmForPort()) {
        FLog.ShowPortStatus("Idle");
        FPort.CloseComPort();
        return;
    }
    const Destination& destination = FContext.Entry().alarm.Current();
    if (destination.status == as_Answering)
        BeginCallBackWait();
    else
        PrepareCall(destination.dialType);
}

void TAlarms::BeginCallBackWait()
{
    if (!FPort.Supports(PortMode::Answer)) {
        FLog.LogPortMessage("The port is not set up to take a call-back");
        FContext.ReportAnswer(as_NotAcked, ps_Idle);
    } else if (SetupPortMode(PortMode::Answer)) {
        FCallBackWait.Begin();
    }
}

void TAlarms::PrepareCall(DialType type)
{
    const auto call = FCalls.find(type);
    if (call == FCalls.end() || !FPort.Supports(call->second->Mode())) {
        FLog.LogPortMessage(FormatText("The port is not set up for %s destinations", DialTypeToStr(type)));
        FQue.UpdateAlarmCallStatus(as_NotDelivered, ps_Idle);
        return;
    }
    FCall = call->second.get();
    SetupPortMode(FCall->Mode());
}

bool TAlarms::SetupPortMode(PortMode mode)
{
    try {
        FPort.SetupPortMode(mode);
        return true;
    } catch (const Exception& exception) {
        FPort.SetState(ps_Idle);
        FOperator.EndProgram("SetupPortMode() exception: " + MessageOf(exception));
        return false;
    }
}

void TAlarms::StartCall()
{
    if (FCall->Mode() == PortMode::Voice)
        FPort.SetVoiceMode();
    FContext.BeginCall();
    try {
        if (FCall->Start())
            return;
    } catch (const std::exception& exception) {
        FLog.LogPortMessage("StartCall() " + MessageOf(exception));
    }
    FContext.Report(as_NotDelivered, ps_Idle);
}

void TAlarms::AbortCall()
{
    FLog.LogPortMessage("Aborting");
    if (FContext.IsCalling())
        FCall->Abort();
    FPort.ReleasePort();
    const TQueEntry* entry = FQue.Current();
    if (FContext.IsCalling())
        FContext.Report(as_NotDelivered, ps_Idle);
    else if (entry && (entry->status == as_Answering || entry->status == as_VoiceAnswered))
        FContext.ReportAnswer(as_NotAcked, ps_Idle);
}

void TAlarms::CleanUpEndedCall()
{
    if (FCall && FPort.State() == ps_Idle)
        std::exchange(FCall, nullptr)->CleanUp();
}

void TAlarms::TakeModemEvent(ModemEvent event, int value)
{
    // The replies to an abort's own cancellation say nothing about the call.
    if (FContext.IsCalling() && FPort.State() != ps_Abort && !FShuttingDown)
        FCall->TakeModemEvent(event, value);
}

void TAlarms::Unstall()
{
    if (FShuttingDown)
        return;
    FLog.LogMessage(FormatText("WatchDog timeout Port=%d State=%s CallStatus=%s AnsStatus=%s", PortNumber - 1,
                               PortStatusToStr(FPort.State()), StatusTextOf(FQue.Current()),
                               StatusTextOf(FQue.CallBack())));
    FTimer.SetActive(true);
    FPort.Abort();
}

} // namespace telvo::dialer
