// What follows from a unit's register reads, its alarm check, and forcing.

#include "manager/base/core/private_messages.h"
#include "manager/base/core/status_log.h"
#include "manager/link/registers/value_texts.h"
#include "manager/link/session/online_unit.h"
#include "manager/link/session/open_units.h"
#include "platform/core/bytes.h"

#include <QScopedValueRollback>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds ForcePollInterval{500};

} // namespace

void TOnlineUnit::OnRegisterRead(int index)
{
    if (index == reg::AlarmsExist) {
        CheckAlarms();
    } else if (const std::optional<int> alarm = reg::AlarmState.ElementOf(index)) {
        emit FOwner.AlarmStateRead(FEntry, *alarm);
    } else if (reg::PointForcedStatus.ElementOf(index)) {
        TRegClass& status = Map()[index];
        const bool settled = status.AsInteger() == 0 || status.AsInteger() == PointForced;
        if (settled && status.PollCount() > 0) {
            status.SetPollCount(status.PollCount() - 1);
            FOwner.Lines().Polling().RequestRemovePoll(FEntry, index);
        }
    }
    FSubscriptions.RegisterRead(index, false);
}

void TOnlineUnit::CheckAlarms()
{
    if (FCheckingAlarms)
        return AddStatusMessage(9, Name() + ": Skipping Alarm Check.");
    const std::shared_ptr<TOnlineUnit> keptAlive = shared_from_this();
    const QScopedValueRollback checking(FCheckingAlarms, true);

    if (!Map()[reg::AlarmsExist].AsBoolean()) {
        AddStatusMessage(8, "'" + Name() + "' has no alarms.");
        for (const int alarm : reg::Alarms.Elements()) {
            if (FAlarmStates[alarm])
                ReadAlarm(alarm);
        }
        FAlarmStates.reset();
        return;
    }

    AddStatusMessage(9, "Checking '" + Name() + "' for alarms...");
    if (!ReadAndWait(reg::AlarmBitmap))
        return AddStatusMessage(1, "There was an error checking '" + Name() + "' for alarm information!");
    TakeAlarmBitmap();
    AddStatusMessage(9, "Done: 'Checking '" + Name() + "' for alarms.'");
    if (State() == UnitState::Online)
        emit FOwner.AlarmsChecked(FEntry);
}

void TOnlineUnit::TakeAlarmBitmap()
{
    const auto take = [this](int alarm, bool active) {
        const bool changed = FAlarmStates[alarm] != active;
        FAlarmStates[alarm] = active;
        // The value is wanted when the bit rises, and while the hand-over waits: an alarm that stood before its source
        // was known is told of at a later check, with the value read then. A standing alarm needs no more.
        if (active && (changed || FHandOffsDue[alarm]))
            ReadNewAlarm(alarm);
        else if (changed || active)
            ReadAlarm(alarm);
        if (!changed)
            return;
        PostTo(FUnitWindow, {WM_ALARM_STATE, active ? 1 : 0, alarm});
        if (active)
            emit FOwner.AlarmRaised(FEntry, alarm);
        else
            emit FOwner.AlarmCleared(FEntry, alarm);
    };

    // Big-endian words: the first byte of each holds the later eight alarms.
    const Bytes bitmap = Map()[reg::AlarmBitmap].GetBytes();
    for (int word = 0; word < reg::Alarms.count / 16; ++word) {
        const auto bits = ReadBigEndian<std::uint16_t>(bitmap, 2 * word);
        for (int low = 0; low < 8; ++low) {
            for (const int bit : {low + 8, low})
                take(16 * word + bit, (bits >> bit & 1) != 0);
        }
    }
}

void TOnlineUnit::ReadAlarm(int alarm)
{
    Map()[reg::AlarmState(alarm)].QueueUrgentRead();
    Map()[reg::AlarmStatus(alarm)].QueueUrgentRead();
}

/// The state comes last, for on its arrival people are told the status and the source's value.
void TOnlineUnit::ReadNewAlarm(int alarm)
{
    const TUAF* const source = Map().FindUaf(Map()[reg::AlarmSourceUaf(alarm)].AsInteger());
    if (source && source->ValueRegister != reg::None && source->ValueRegister != reg::AlarmState(alarm))
        Map()[source->ValueRegister].QueueUrgentRead();
    Map()[reg::AlarmStatus(alarm)].QueueUrgentRead();
    Map()[reg::AlarmState(alarm)].QueueRead();
}

void TOnlineUnit::SetIOPointForce(int point, int command)
{
    TRegClass& status = Map()[reg::PointForcedStatus(point)];
    if (command == ForcePoint) {
        status.SetInteger(PointForced);
        FOwner.Lines().Polling().RequestAddPoll(FEntry, status.Index(), ForcePollInterval);
        status.SetPollCount(status.PollCount() + 1);
    } else {
        const bool staysForced = command != UnforcePoint && status.AsInteger() >= PointForced;
        status.SetInteger(staysForced ? PointForced + command : command);
    }
}

void TOnlineUnit::ForceIOPoint(int point, float value)
{
    SetIOPointForce(point, ForcePoint);
    Map()[reg::PointRealValue(point)].SetFloat(value);
}

void TOnlineUnit::SetRegisterBit(const TUAF& point, bool on, std::function<void()> failed)
{
    FBitChanges.push_back({point.ValueRegister, point.Number2, on, std::move(failed)});
    // Done here and now, a change that came during the wait below would overtake the one that waits.
    if (FBitChanges.size() > 1)
        return;

    const std::shared_ptr<TOnlineUnit> keptAlive = shared_from_this();
    for (; !FBitChanges.empty(); FBitChanges.pop_front()) {
        const BitChange& change = FBitChanges.front();
        if (!ReadAndWait(change.index)) {
            change.failed();
            continue;
        }
        TRegClass& item = Map()[change.index];
        const int word = ReadBigEndian<std::uint16_t>(item.ConfigBytes(), 0);
        const int mask = 1 << change.bit;
        item.SetInteger(change.on ? word | mask : word & ~mask);
    }
}

} // namespace telvo::manager
