#pragma once

#include "dialer/calls/call.h"
#include "dialer/calls/voice_calls.h"
#include "dialer/engine/idle_tasks.h"
#include "dialer/engine/watchdog.h"
#include "platform/core/timer.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>

namespace telvo::dialer {

/// The call engine. Once a second it takes the port one step further, from finding work to hanging up.
///
/// A tick may wait for long, and pumps meanwhile, so any function here can be called from within one.
class TAlarms : public QObject {
public:
    /// It starts out stopped, and able to mail and to page.
    TAlarms(TSerialLine& line, const DialerSettings& settings, TDialerLog& log, IOperator& theOperator);
    ~TAlarms() override;

    /// A destination of a type that has no call counts as not delivered.
    void InstallCall(DialType type, std::unique_ptr<TCall> call) { FCalls[type] = std::move(call); }
    /// Enables voice calls and the taking of call-backs.
    void InstallVoiceMenu(std::unique_ptr<IVoiceMenu> menu);

    TCallContext& Context() { return FContext; }
    TQue& Que() { return FQue; }
    TDialPort& Port() { return FPort; }
    const TTelvoUnits& Units() const { return FUnits; }
    const TIdleTaskHandler& Tasks() const { return FTasks; }
    QString GlobalWavDir() const { return FGlobalWavDir; }
    int TotalSeconds() const { return FTotalSeconds; }

    bool IsRunning() const { return FRunning; }
    /// Stopping pumps for up to a second until the port is idle, and otherwise leaves the engine running.
    void SetRunning(bool running);
    /// Stops for good and ends the running wait. Once the tick has returned, `Shutdown` hangs up.
    void BeginShutdown();
    void Shutdown();
    bool IsShuttingDown() const { return FShuttingDown; }

    bool SetAlarmFlags(int id, AlarmFlags flags, bool on);
    // During a call these two are put off until its end, and true. They also resume a paused engine.
    bool IniUnit(int unitId, const QString& callZones, const QString& folder);
    bool IniGlobalWavDir(const QString& folder);
    /// Has the alarms that ended five minutes ago removed at the next idle tick.
    void AddDeleteOldAlarmsTask();

private:
    void TmrHandler();
    std::chrono::seconds CountTicks();
    void Guard(const std::function<void()>& step);
    void Step(std::chrono::seconds elapsed);
    void LookForWork();
    void BeginCallBackWait();
    void PrepareCall(DialType type);
    bool SetupPortMode(PortMode mode);
    void StartCall();
    void AbortCall();
    void CleanUpEndedCall();
    void TakeModemEvent(ModemEvent event, int value);
    void Unstall();
    bool WhenIdle(IdleTaskKind kind, const QString& name, const std::function<bool()>& work);
    void DeleteOldAlarms();

    TDialerLog& FLog;
    IOperator& FOperator;
    TTelvoUnits FUnits{FLog};
    TQue FQue{FLog, FUnits};
    TDialPort FPort;
    TCallContext FContext;
    TIdleTaskHandler FTasks{FLog};
    QString FGlobalWavDir = "None";

    std::unique_ptr<IVoiceMenu> FVoiceMenu;
    std::map<DialType, std::unique_ptr<TCall>> FCalls;
    /// The outgoing call, from the port's set-up until its clean-up.
    TCall* FCall = nullptr;
    TCallBackWait FCallBackWait{FContext};

    Timer FTimer;
    bool FRunning = false;
    bool FShuttingDown = false;
    std::optional<Instant> FLastTick;
    std::atomic<int> FTotalSeconds = 0;
    TWatchDog FWatchDog{FTotalSeconds};
};

} // namespace telvo::dialer
