#include "mimic/live/live_engine.h"

#include "datalib/telvo_lib.h"
#include "mimic/model/host.h"
#include "platform/core/number_text.h"
#include "platform/messages/find_window.h"
#include "platform/messages/pump.h"

namespace telvo::mimic {

using namespace std::chrono_literals;
using enum TUnitStatus;

namespace {

constexpr std::chrono::milliseconds StatusTimeOut = 120s;
/// The step of a wait when the setting is 0, which would never count down.
constexpr std::chrono::milliseconds StepForNoSlice = 10ms;

bool IsManagerRunning()
{
    return FindPublishedWindow(ServerWindowClass, ServerWindowCaption, CaptionMatch::Prefix) != NoWindow;
}

/// The manager counts subscriptions, and calls a unit only for the first: none may be left behind. The library
/// needs the unit's table for this, so it comes before the table is closed.
void Unsubscribe(LiveUnit& unit)
{
    if (const std::optional<int> number = std::exchange(unit.subscribedAs, std::nullopt))
        RemoveUAFs(Host().MainWindow(), *number, unit.points);
}

void Reset(TTelvo& unit, TUnitStatus status)
{
    unit.UnitStatus = status;
    unit.WaitCountdown = unit.OnCountdown = unit.OffCountdown = 0ms;
}

} // namespace

TLiveEngine::TLiveEngine()
    : FModems({.connect = [this](TTelvo& unit) { ConnectModemUnit(unit); },
               .disconnect = [this](TTelvo& unit) { DisconnectModemUnit(unit); },
               .giveUp = [this](TTelvo& unit) { Unsubscribe(EntryOf(unit)); }}),
      FStatusTimer(1s, [this] { CountOnlineTime(); })
{
}

bool TLiveEngine::Start(TComponent& screen, const QString& screenName)
{
    if (FLists)
        return false;
    const TBusy busy;
    Host().SetStatusText("Mimicrun update starting ...");
    const Lists lists = FLists = std::make_shared<TLiveLists>(screen, screenName);
    if (const Result<> prepared = Prepare(*lists); !prepared) {
        EndLiveUpdate();
        Host().Complain(prepared.Message());
        return false;
    }

    std::vector<TTelvo*> modemUnits;
    for (LiveUnit& unit : lists->Units) {
        lists->BuildUafList(unit);
        unit.component->ClearForcedWrites();
        if (unit.component->IsModem())
            modemUnits.push_back(unit.component);
        else
            Connect(lists, unit);
        if (FLists != lists)
            return false;
    }
    FStarted = true;
    FModems.Start(modemUnits);
    FOnlineCountedUntil = Clock::Now();
    FStatusTimer.Start();
    Host().WriteLog("StartStatusTimer()");
    Host().SetStatusText("Mimicrun update started");
    return true;
}

Result<> TLiveEngine::Prepare(TLiveLists& lists)
{
    if (Result<> collected = lists.CollectUnits(); !collected)
        return collected;
    for (const LiveUnit& unit : lists.Units) {
        unit.component->SetActive(true);
        Reset(*unit.component, unit.component->IsModem() ? usDisconnected : usWaitForConnect);
    }
    if (Result<> checked = lists.CheckDataPoints(); !checked)
        return checked;
    return lists.BuildCompList();
}

void TLiveEngine::Stop()
{
    const TBusy busy;
    FStatusTimer.Stop();
    Host().WriteLog("StopStatusTimer()");
    EndLiveUpdate();
    Host().SetStatusText("Mimicrun update stopped");
}

void TLiveEngine::EndLiveUpdate()
{
    const Lists lists = FLists;
    if (!lists)
        return;
    FModems.Stop();
    // A stop inside a stop is the operator's word that there is to be no more waiting.
    const bool mayWait = !std::exchange(FStopping, true);
    for (auto unit = lists->Units.rbegin(); unit != lists->Units.rend() && FLists == lists; ++unit) {
        if (mayWait && unit->component->IsConnected())
            Disconnect(lists, *unit);
        Unsubscribe(*unit);
    }
    if (FLists != lists)
        return;
    for (const LiveUnit& unit : lists->Units)
        Reset(*unit.component, usDisconnected);
    FLists.reset();
    FStarted = FStopping = false;
}

void TLiveEngine::Connect(const Lists& lists, LiveUnit& unit)
{
    TTelvo& component = *unit.component;
    // A call that the other end hung up leaves its subscriptions.
    Unsubscribe(unit);
    component.SetActive(true);
    const bool online = IsUnitOnline(component.UnitIndex());
    component.UnitStatus = online ? usConnected : usWaitForConnect;
    unit.subscribedAs = component.UnitIndex();
    AddUAFs(Host().MainWindow(), component.UnitIndex(), unit.points);
    if (online)
        component.ReplayForcedWrites();
    else if (component.IsModem())
        Host().SetStatusText(FormatText("Connecting <%s> ...", component.Description()));
    else
        WaitForUnitStatus(lists, unit, usConnected);
}

void TLiveEngine::Disconnect(const Lists& lists, LiveUnit& unit)
{
    const std::optional<int> number = unit.subscribedAs;
    Unsubscribe(unit);
    // The manager answers only when a unit's last subscription goes.
    const bool answerComes = number && std::ranges::count(lists->Units, number, &LiveUnit::subscribedAs) == 0;
    unit.component->UnitStatus = answerComes ? usWaitForDisconnect : usDisconnected;
    if (answerComes)
        WaitForUnitStatus(lists, unit, usDisconnected);
}

void TLiveEngine::WaitForUnitStatus(const Lists& lists, LiveUnit& unit, TUnitStatus target)
{
    TTelvo& component = *unit.component;
    const TUnitStatus waiting = target == usConnected ? usWaitForConnect : usWaitForDisconnect;
    const std::chrono::milliseconds slice = Host().Options.timeSlice;
    const std::chrono::milliseconds step = slice > 0ms ? slice : StepForNoSlice;
    const auto isOver = [&] { return FLists != lists || component.UnitStatus != waiting; };

    for (component.WaitCountdown = StatusTimeOut; component.WaitCountdown > 0ms;) {
        Host().SetStatusText(FormatText("Waiting for <%s> status <%s> <%d> ...", component.Description(),
                                        DisplayName(target), component.WaitCountdown / 1s));
        if (PumpUntil(isOver, step))
            return;
        component.WaitCountdown -= step;
        if (component.WaitCountdown % 1s == 0ms && !IsManagerRunning()) {
            component.UnitStatus = usDisconnected;
            return;
        }
    }
    Host().WriteLog(
        FormatText("Timed out waiting for <%s> status from <%s>", DisplayName(target), component.Description()),
        LogTo::File);
    component.UnitStatus = usDisconnected;
    Unsubscribe(unit);
    component.SetActive(false);
}

LiveUnit& TLiveEngine::EntryOf(const TTelvo& unit) const
{
    return *std::ranges::find(FLists->Units, &unit, &LiveUnit::component);
}

void TLiveEngine::ConnectModemUnit(TTelvo& unit)
{
    for (LiveComponent& live : FLists->Components)
        live.record.dirty = true;
    Connect(Lists(FLists), EntryOf(unit));
}

void TLiveEngine::DisconnectModemUnit(TTelvo& unit)
{
    Disconnect(Lists(FLists), EntryOf(unit));
}

void TLiveEngine::Nudge(TTelvo& unit)
{
    const bool scheduled = RunningScreen() && unit.Owner() == RunningScreen() && unit.IsModem();
    if (scheduled && unit.UnitStatus == usConnected)
        FModems.RequestModemDisconnect(unit.Description());
    else if (scheduled && unit.UnitStatus == usDisconnected)
        FModems.RequestModemConnect(unit.Description());
    else
        unit.WaitCountdown = 0ms;
}

bool TLiveEngine::AnyUnitInTransition() const
{
    return FLists && std::ranges::any_of(FLists->Units, &TTelvo::IsInTransition, &LiveUnit::component);
}

bool TLiveEngine::AnyUnitOnline() const
{
    return FLists && std::ranges::any_of(FLists->Units, [](const LiveUnit& unit) {
               return IsUnitOnline(unit.component->UnitIndex()) != 0;
           });
}

void TLiveEngine::MimicrunUAFUpdate(int unit, int index)
{
    QString name;
    if (!FLists) {
        Host().WriteLog(FormatText("Spurious MimicrunUAFUpdate() msg: Unit<%d> : UAF<%s>", unit, name));
        return;
    }
    std::uint8_t status = 0;
    const float value = ReadUAFValue(unit, index, name, status);
    Host().WriteLog(FormatText("Unit<%d>:UAF<%s> updated to <%f>", unit, name, value));
    FLists->Store(unit, name, value);
}

void TLiveEngine::UnitStatusChanged(int unit, TUnitStatus status)
{
    const Lists lists = FLists;
    if (!lists || status < usDisconnected || status > usAbort)
        return;
    for (LiveUnit& live : lists->Units) {
        TTelvo& component = *live.component;
        // This only answers the unsubscribing below: the operator must still see that the unit failed.
        const bool answersAbort = status == usDisconnected && component.UnitStatus == usAbort && !component.IsModem();
        if (component.UnitIndex() != unit || answersAbort || FLists != lists)
            continue;
        component.ReportStatus(status);
        if (status == usAbort && !component.IsModem()) {
            Unsubscribe(live);
            component.SetActive(false);
        }
    }
}

void TLiveEngine::ApplyLiveValues()
{
    const Lists lists = FLists;
    if (!lists)
        return;
    for (LiveComponent& live : lists->Components) {
        // Cleared first, and handed as a copy: a component may wait, and a new value arrive meanwhile.
        const TLiveValueRec record = live.record;
        if (FLists == lists && std::exchange(live.record.dirty, false))
            live.data->UpdateRTData(record);
    }
}

void TLiveEngine::CountOnlineTime()
{
    const std::chrono::milliseconds elapsed = Clock::Since(FOnlineCountedUntil);
    FOnlineCountedUntil += elapsed;
    for (const LiveUnit& unit : FLists->Units) {
        if (unit.component->IsConnected() || unit.component->UnitStatus == usWaitForDisconnect)
            unit.component->Counts.OnlineTime += elapsed;
    }
}

} // namespace telvo::mimic
