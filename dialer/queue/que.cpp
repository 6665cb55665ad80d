#include "dialer/queue/que.h"

#include "kits/siren/alarm_texts.h"
#include "platform/core/clock.h"
#include "platform/core/number_text.h"

#include <algorithm>

namespace telvo::dialer {
namespace {

bool IsUntilAck(const Destination& destination)
{
    return destination.callMode == cm_Ack;
}

bool IsAcked(const Destination& destination)
{
    return destination.status == as_Acked;
}

bool IsStillToInform(const Destination& destination)
{
    return destination.callMode == cm_Inform && destination.status != as_Delivered;
}

bool NeedsAnotherCall(const Destination& destination)
{
    return !IsAcked(destination) && destination.triesLeft > 0 &&
           (IsUntilAck(destination) || destination.status == as_Qued || destination.status == as_NotDelivered);
}

void Acknowledge(TAlarmInfo& alarm)
{
    for (Destination& destination : alarm.dest) {
        if (IsUntilAck(destination))
            destination.status = as_Acked;
    }
}

} // namespace

int TQue::Add(TAlarmInfo alarm)
{
    const int id = std::exchange(FNextId, FNextId % HighestId + 1);
    if (Remove(id))
        FLog.LogMessage(FormatText("Overwritting AlarmId %d", id));

    alarm.current = 0;
    for (Destination& destination : alarm.dest) {
        destination.status = as_Qued;
        destination.triesLeft = alarm.maxCalls;
    }
    FEntries[id] = {.id = id, .status = as_Qued, .queuedAt = Clock::WallTime(), .alarm = std::move(alarm)};
    FOrder.push_back(id);
    emit Changed();
    return id;
}

bool TQue::Remove(int id)
{
    if (FEntries.erase(id) == 0)
        return false;
    const auto place = std::ranges::find(FOrder, id);
    if (std::cmp_less(place - FOrder.begin(), FIndex))
        --FIndex;
    FOrder.erase(place);

    if (id == FCallBackId)
        FCallBackId = NoAlarm;
    if (id == FCurrentId) {
        ClearPortCall();
        emit CurrentLost();
    }
    emit Changed();
    return true;
}

bool TQue::SetFlags(int id, AlarmFlags flags, bool on)
{
    TQueEntry* entry = FindAlarm(id);
    if (!entry)
        return false;
    entry->flags = on ? entry->flags | flags : entry->flags & ~flags;
    emit Changed();
    return true;
}

TQueEntry* TQue::FindAlarm(int id)
{
    const auto found = FEntries.find(id);
    return found == FEntries.end() ? nullptr : &found->second;
}

TQueEntry* TQue::FindAlarmByDigits(int digits)
{
    const auto found = std::ranges::find(FOrder, digits, [](int id) { return GetLsbDigitsInt(id, IdDigits); });
    return found == FOrder.end() ? nullptr : FindAlarm(*found);
}

AlarmStatus TQue::GetStatus(int id) const
{
    const auto found = FEntries.find(id);
    return found == FEntries.end() ? as_None : found->second.status;
}

int TQue::CountOf(AlarmStatus status) const
{
    return static_cast<int>(
        std::ranges::count_if(FEntries, [&](const auto& each) { return each.second.status == status; }));
}

bool TQue::NextAlarmForPort()
{
    if (TQueEntry* current = Current()) {
        // A request that came between two calls of a pass is applied before the next call, by the search below.
        if (current->flags != 0 && current->status == as_Qued)
            ClearPortCall();
        else if (CheckCallZone(*current))
            return true;
        else
            PassTurn();
    }
    for (std::size_t visits = FOrder.size(); visits > 0; --visits) {
        if (FIndex >= FOrder.size())
            FIndex = 0;
        TQueEntry& entry = FEntries.at(FOrder[FIndex]);
        if (entry.flags & DeleteFlag) {
            Remove(entry.id);
        } else if (Visit(entry)) {
            FCurrentId = entry.id;
            return true;
        } else {
            ++FIndex;
        }
    }
    return false;
}

bool TQue::Visit(TQueEntry& entry)
{
    while (entry.flags & (AckFlag | CancelFlag))
        ApplyFlag(entry);
    // A flag that was set during a call has kept that call's destination from being settled.
    return entry.status == as_Qued && Settle(entry) && CheckCallZone(entry);
}

void TQue::ApplyFlag(TQueEntry& entry)
{
    const AlarmFlags flag = entry.flags & AckFlag ? AckFlag : CancelFlag;
    SetFlags(entry.id, flag, false);
    if (entry.status != as_Qued)
        return;
    if (flag == AckFlag) {
        Acknowledge(entry.alarm);
    } else {
        for (Destination& destination : entry.alarm.dest)
            destination.status = as_Acked;
    }
    if (flag == CancelFlag || std::ranges::none_of(entry.alarm.dest, IsStillToInform))
        Finish(entry, as_Acked);
}

bool TQue::CheckCallZone(TQueEntry& entry)
{
    TAlarmInfo& alarm = entry.alarm;
    if (alarm.Current().status == as_Answering)
        return true;
    std::size_t outsideTheirZones = 0;
    for (; alarm.current < alarm.dest.size(); ++alarm.current) {
        if (alarm.Current().status != as_Qued)
            continue;
        if (FUnits.Zones().MayCall(alarm.unitId, alarm.Current().zones))
            return true;
        ++outsideTheirZones;
    }
    alarm.current = 0;
    if (outsideTheirZones == alarm.dest.size())
        SetFlags(entry.id, CancelFlag, true);
    return false;
}

void TQue::UpdateAlarmCallStatus(AlarmStatus outcome, PortState next)
{
    TQueEntry* entry = Current();
    if (!entry)
        return;
    TAlarmInfo& alarm = entry->alarm;
    Destination& destination = alarm.Current();
    destination.lastCall = Clock::WallTime();
    --destination.triesLeft;
    destination.status = outcome;

    if (outcome == as_Delivered)
        FUnits.LogEventFor(*entry, EventCode::Delivered);
    if (next == ps_Hangup)
        FUnits.LogEventFor(*entry, EventCode::HangUp);
    LogOutcome("UpdateAlarmCallStatus()", *entry, outcome, next);

    if (outcome == as_Acked)
        Acknowledge(alarm);
    const bool needsAck = std::ranges::any_of(alarm.dest, IsUntilAck) && std::ranges::none_of(alarm.dest, IsAcked);
    if (entry->flags != 0) {
        Requeue(*entry);
    } else if (needsAck && destination.interCallDelay > 0) {
        destination.savedStatus = std::exchange(destination.status, as_Answering);
        entry->status = as_Answering;
    } else {
        AdvanceDestination(*entry);
    }
}

void TQue::UpdateAlarmAnsStatus(AlarmStatus outcome, PortState next)
{
    TQueEntry* current = Current();
    if (!current)
        return;
    current->alarm.Current().status = current->alarm.Current().savedStatus;

    TQueEntry& named = CallBack() ? *CallBack() : *current;
    FCallBackId = NoAlarm;
    if (&named != current)
        AdvanceDestination(*current);
    LogOutcome("UpdateAlarmAnsStatus()", named, outcome, next);

    if (outcome == as_Acked)
        Acknowledge(named.alarm);
    if (named.flags != 0)
        Requeue(named);
    else
        AdvanceDestination(named);
    if (next == ps_Hangup)
        FUnits.LogEventFor(named, EventCode::HangUp);
}

void TQue::AdvanceDestination(TQueEntry& entry)
{
    const bool callsLeft = Settle(entry);
    if (entry.id != FCurrentId)
        return;
    if (callsLeft)
        entry.alarm.current = (entry.alarm.current + 1) % entry.alarm.dest.size();
    if (!callsLeft || entry.alarm.current == 0)
        PassTurn();
}

/// Re-arms the destinations that need another call. When there are none it ends the alarm, and gives false.
bool TQue::Settle(TQueEntry& entry)
{
    bool rearmed = false;
    for (Destination& destination : entry.alarm.dest) {
        if (NeedsAnotherCall(destination)) {
            destination.status = as_Qued;
            rearmed = true;
        }
    }
    if (rearmed) {
        entry.status = as_Qued;
        return true;
    }
    const bool acked = std::ranges::any_of(entry.alarm.dest, IsAcked);
    FUnits.LogEventFor(entry, acked ? EventCode::Acknowledged : EventCode::OutOfCalls);
    Finish(entry, acked ? as_Acked : as_SelfAcked);
    return false;
}

void TQue::Finish(TQueEntry& entry, AlarmStatus status)
{
    entry.status = status;
    entry.finishedAt = Clock::WallTime();
    emit Finished(entry.id, status);
    emit Changed();
}

/// Lets go of an entry, so that the next search applies its flags.
void TQue::Requeue(TQueEntry& entry)
{
    entry.status = as_Qued;
    ClearPortCall();
}

void TQue::LogOutcome(const char* step, const TQueEntry& entry, AlarmStatus outcome, PortState next)
{
    FLog.LogMessage(FormatText("%s Id=%d, DIdx=%d AStatus=%s PStatus=%s", step, entry.id, entry.alarm.current,
                               AlarmStatusToStr(outcome), PortStatusToStr(next)));
}

void TQue::ClearPortCall()
{
    FCurrentId = NoAlarm;
    FCallBackId = NoAlarm;
}

void TQue::PassTurn()
{
    ClearPortCall();
    ++FIndex;
}

} // namespace telvo::dialer
