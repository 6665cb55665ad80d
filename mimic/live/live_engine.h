#pragma once

#include "mimic/live/live_lists.h"
#include "mimic/live/modem_scheduler.h"

#include <memory>

namespace telvo::mimic {

/// Runs one screen at a time: subscribes its data points, gathers their values and hands them to its components.
///
/// Starting and stopping wait for units and pump messages. A stop may come inside either wait, and ends it.
class TLiveEngine {
public:
    TLiveEngine();

    /// False after the operator was told why not, or when it was stopped meanwhile.
    bool Start(TComponent& screen, const QString& screenName);
    void Stop();

    /// The screen that is starting, running or stopping; else null.
    TComponent* LiveScreen() const { return FLists ? &FLists->Screen : nullptr; }
    /// The same, but null until the start has succeeded.
    TComponent* RunningScreen() const { return FStarted ? LiveScreen() : nullptr; }
    bool AnyUnitInTransition() const;
    bool AnyUnitOnline() const;

    /// Handles "7kNewUAFValue".
    void MimicrunUAFUpdate(int unit, int index);
    /// Handles "t7kUnitConnectionStatus".
    void UnitStatusChanged(int unit, TUnitStatus status);
    /// Hands each record that has changed to its component.
    void ApplyLiveValues();

    /// The operator's click on a unit's status: calls or hangs up a modem unit out of turn, or ends a wait.
    void Nudge(TTelvo& unit);

private:
    /// Whoever waits keeps a copy, and finds out from `FLists` whether that run still goes on.
    using Lists = std::shared_ptr<TLiveLists>;

    Result<> Prepare(TLiveLists& lists);
    void Connect(const Lists& lists, LiveUnit& unit);
    void Disconnect(const Lists& lists, LiveUnit& unit);
    void WaitForUnitStatus(const Lists& lists, LiveUnit& unit, TUnitStatus target);
    void ConnectModemUnit(TTelvo& unit);
    void DisconnectModemUnit(TTelvo& unit);
    LiveUnit& EntryOf(const TTelvo& unit) const;
    void EndLiveUpdate();
    void CountOnlineTime();

    Lists FLists;
    bool FStarted = false;
    bool FStopping = false;
    TModemScheduler FModems;
    Timer FStatusTimer;
    Instant FOnlineCountedUntil;
};

} // namespace telvo::mimic
