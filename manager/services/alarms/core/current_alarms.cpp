#include "manager/services/alarms/core/current_alarms.h"

#include "kits/siren/alarm_texts.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "platform/core/number_text.h"

#include <QScopedValueRollback>

namespace telvo::manager {

namespace {

/// For `reg::RunDiagnostic`, plus the alarm's number.
constexpr int AcknowledgeCommand = 192;

bool IsPresent(AlarmState state)
{
    return state > AlarmState::NoAlarm && state <= AlarmState::AlarmHigh;
}

bool IsAtRest(AlarmState state)
{
    return state == AlarmState::NoAlarm || state == AlarmState::Waiting || state == AlarmState::Cleared;
}

bool CallsForDialout(AlarmState state)
{
    return state == AlarmState::Outstanding || state >= AlarmState::Alarm;
}

AlarmState StateOf(const POnlineUnit& unit, int number)
{
    return static_cast<AlarmState>(unit->Map()[reg::AlarmState(number)].AsInteger());
}

void WriteAcknowledgment(const POnlineUnit& unit, int number)
{
    const std::shared_ptr<TOnlineUnit> session = SessionOf(unit);
    if (!session || session->State() != UnitState::Online)
        return;
    TTelvoMap& map = session->Map();
    map[reg::RunDiagnostic].SetInteger(AcknowledgeCommand + number);
    if (!session->WaitForWrite(reg::RunDiagnostic))
        AddStatusMessage(1, FormatText("%s: A,%d: The unit has not taken the acknowledgment.", unit->Name(), number));
    map[reg::AlarmState(number)].QueueUrgentRead();
    map[reg::AlarmStatus(number)].QueueUrgentRead();
}

} // namespace

bool IsActive(AlarmState state)
{
    return IsPresent(state) && CallsForDialout(state);
}

TCurrentAlarms::TCurrentAlarms(TOpenUnits& units)
{
    connect(&units, &TOpenUnits::AlarmRaised, this, &TCurrentAlarms::ShowAlarm);
    connect(&units, &TOpenUnits::AlarmCleared, this, &TCurrentAlarms::HideAlarm);
    connect(&units, &TOpenUnits::AlarmStateRead, this, &TCurrentAlarms::TakeState);
    connect(&units, &TOpenUnits::AlarmsChecked, this, &TCurrentAlarms::AutoEventDownload);
    connect(&units, &TOpenUnits::Disconnecting, this, &TCurrentAlarms::RemoveUnitAlarms);
    connect(&units, &TOpenUnits::UnitClosing, this, &TCurrentAlarms::RemoveUnitAlarms);
}

std::vector<CurrentAlarm> TCurrentAlarms::Alarms(AlarmOrder order) const
{
    std::vector<CurrentAlarm> alarms = FAlarms;
    if (order == AlarmOrder::State)
        std::ranges::stable_sort(alarms, std::greater(),
                                 [](const auto& alarm) { return std::pair(alarm.status, alarm.state); });
    else if (order == AlarmOrder::UnitName)
        std::ranges::stable_sort(alarms, std::less(), &CurrentAlarm::unitName);
    else if (order == AlarmOrder::Uaf)
        std::ranges::stable_sort(alarms, {}, &CurrentAlarm::number);
    return alarms;
}

bool TCurrentAlarms::NeedsAttention() const
{
    return std::ranges::any_of(FAlarms, [](const CurrentAlarm& alarm) { return alarm.state != AlarmState::Cleared; });
}

void TCurrentAlarms::Acknowledge(const POnlineUnit& unit, int number)
{
    const Place alarm = Find(unit, number);
    if (alarm == FAlarms.end())
        return;
    alarm->acknowledging = true;
    FAcknowledgments.emplace_back(unit, number);
    emit Changed();
    // A unit has one command register: written during the wait below, it would lose the command that is waiting.
    if (FAcknowledgments.size() > 1)
        return;
    for (; !FAcknowledgments.empty(); FAcknowledgments.pop_front())
        WriteAcknowledgment(FAcknowledgments.front().first, FAcknowledgments.front().second);
}

void TCurrentAlarms::AcknowledgeAll()
{
    const std::vector<CurrentAlarm> alarms = FAlarms;
    for (const CurrentAlarm& alarm : alarms | std::views::reverse)
        Acknowledge(alarm.unit, alarm.number);
}

void TCurrentAlarms::DialoutStatus(int dialoutId, int status)
{
    const auto found = std::ranges::find(FAlarms.rbegin(), FAlarms.rend(), dialoutId, &CurrentAlarm::dialoutId);
    if (dialoutId == NoDialout || found == FAlarms.rend())
        return AddStatusMessage(7, FormatText("Dialout Alarm ID %d not found!", dialoutId));
    if (status != dialer::as_Acked && status != dialer::as_SelfAcked) {
        return AddStatusMessage(7, FormatText("Unhandled AlarmStatus Message from Ringhost W=%dL=%s", dialoutId,
                                              dialer::AlarmStatusToStr(static_cast<dialer::AlarmStatus>(status))));
    }
    const CurrentAlarm alarm = *found;
    AddStatusMessage(7, FormatText(status == dialer::as_Acked ? "%s: A,%d: Acknowledged by Dialout Desitnation."
                                                              : "%s: A,%d: Acknowledged by Max Calling Rounds.",
                                   alarm.unitName, alarm.number));
    Acknowledge(alarm.unit, alarm.number);
}

TCurrentAlarms::Place TCurrentAlarms::Find(const POnlineUnit& unit, int number)
{
    return std::ranges::find_if(FAlarms,
                                [&](const auto& alarm) { return alarm.unit == unit && alarm.number == number; });
}

void TCurrentAlarms::ShowAlarm(const POnlineUnit& unit, int number)
{
    if (UpdateAlarmPanel(unit, number))
        return;
    UpdateAlarm(FAlarms.emplace_back(CurrentAlarm{unit, number}));
    emit Changed();
}

void TCurrentAlarms::HideAlarm(const POnlineUnit& unit, int number)
{
    const Place alarm = Find(unit, number);
    if (alarm == FAlarms.end())
        return;
    EndDialout(*alarm);
    alarm->dialoutDue = false;
    NoteHandOff(*alarm);
    FAlarms.erase(alarm);
    emit Changed();
}

bool TCurrentAlarms::UpdateAlarmPanel(const POnlineUnit& unit, int number)
{
    const Place alarm = Find(unit, number);
    if (alarm == FAlarms.end())
        return false;
    UpdateAlarm(*alarm);
    if (IsPresent(alarm->state))
        emit Changed();
    else
        HideAlarm(unit, number);
    return true;
}

void TCurrentAlarms::TakeState(const POnlineUnit& unit, int number)
{
    // A reading from just before the alarm may have taken it off the list, and its bit does not rise twice.
    const std::shared_ptr<TOnlineUnit> session = SessionOf(unit);
    if (session && session->IsAlarmActive(number) && IsPresent(StateOf(unit, number)))
        ShowAlarm(unit, number);
    else
        UpdateAlarmPanel(unit, number);
}

void TCurrentAlarms::RemoveUnitAlarms(const POnlineUnit& unit)
{
    FNewAlarms.erase(unit->Id());
    for (CurrentAlarm& alarm : FAlarms) {
        if (alarm.unit == unit && std::exchange(alarm.dialoutDue, false))
            NoteHandOff(alarm);
    }
    if (std::erase_if(FAlarms, [&](const CurrentAlarm& alarm) { return alarm.unit == unit; }) > 0)
        emit Changed();
}

void TCurrentAlarms::AutoEventDownload(const POnlineUnit& unit)
{
    // Forgotten first, so that an alarm which comes during the download gets one of its own.
    if (FDownloading || FNewAlarms.erase(unit->Id()) == 0 || !FAutoEvents)
        return;
    const QScopedValueRollback downloading(FDownloading, true);
    if (const std::shared_ptr<TOnlineUnit> session = SessionOf(unit))
        session->DownloadEventLog({.unattended = true, .newEventsOnly = true, .background = true});
}

void TCurrentAlarms::UpdateAlarm(CurrentAlarm& alarm)
{
    const TTelvoMap& map = alarm.unit->Map();
    const AlarmState old = std::exchange(alarm.state, StateOf(alarm.unit, alarm.number));
    alarm.unitName = alarm.unit->Name();
    alarm.label = FormatText("A,%d: %s", alarm.number, map[reg::AlarmName(alarm.number)].AsString());
    alarm.status = map[reg::AlarmStatus(alarm.number)].AsInteger();
    alarm.acknowledging = false;

    // An alarm that was set up after its state had been read still stands at "Not Configured".
    if ((IsAtRest(old) || old == AlarmState::NotConfigured) && CallsForDialout(alarm.state)) {
        alarm.dialoutDue = true;
        FNewAlarms.insert(alarm.unit->Id());
    } else if (IsActive(old) && IsAtRest(alarm.state)) {
        EndDialout(alarm);
    }
    if (alarm.dialoutDue && CallsForDialout(alarm.state) && FDialout && FDialout->IsReadyFor(alarm)) {
        alarm.dialoutDue = false;
        alarm.dialoutId = FDialout->StartDialout(alarm);
    }
    NoteHandOff(alarm);
}

void TCurrentAlarms::NoteHandOff(const CurrentAlarm& alarm) const
{
    if (const std::shared_ptr<TOnlineUnit> session = SessionOf(alarm.unit))
        session->SetHandOffDue(alarm.number, FDialout && alarm.dialoutDue && CallsForDialout(alarm.state));
}

void TCurrentAlarms::RepeatDialouts()
{
    for (CurrentAlarm& alarm : FAlarms) {
        alarm.dialoutDue |= std::exchange(alarm.dialoutId, NoDialout) != NoDialout;
        NoteHandOff(alarm);
    }
}

void TCurrentAlarms::EndDialout(CurrentAlarm& alarm)
{
    if (alarm.dialoutId == NoDialout || !FDialout || !Settings().options.useDialoutServer)
        return;
    const int id = std::exchange(alarm.dialoutId, NoDialout);
    try {
        FDialout->AckAlarm(id);
    } catch (const std::exception&) {
        AddStatusMessage(1, FormatText("Exception while calling PC Dialout Server AckAlarm for Dial ID: %d", id));
    }
}

} // namespace telvo::manager
