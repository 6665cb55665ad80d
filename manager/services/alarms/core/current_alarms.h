#pragma once

#include "manager/link/registers/value_texts.h"
#include "manager/link/session/open_units.h"

#include <QObject>

#include <deque>
#include <set>

namespace telvo::manager {

inline constexpr int NoDialout = -1;

/// An alarm of an open unit, as last read.
struct CurrentAlarm {
    POnlineUnit unit;
    int number = 0;
    QString unitName;
    /// "A,3: High Level"
    QString label;
    /// May be a value without a name.
    AlarmState state = AlarmState::NoAlarm;
    int status = 0;
    /// Under which the dial-out server knows it.
    int dialoutId = NoDialout;
    /// It has yet to be offered for dial-out, at the next reading of its state.
    bool dialoutDue = false;
    /// From an acknowledgment until the state has been read again.
    bool acknowledging = false;
};

/// Whether an alarm in this state waits for an acknowledgment.
bool IsActive(AlarmState state);

/// Has people called about an alarm. No function may pump messages.
class TAlarmDialout {
public:
    virtual ~TAlarmDialout() = default;

    /// While false, `StartDialout` is put off until the alarm's state is read again. It may queue the reads it waits
    /// for.
    virtual bool IsReadyFor(const CurrentAlarm& /*alarm*/) const { return true; }
    /// For each alarm that becomes active, whatever the options say. Returns its `dialoutId` from now on.
    virtual int StartDialout(const CurrentAlarm& alarm) = 0;
    /// The alarm has ended on the unit. What this throws is logged.
    virtual void AckAlarm(int dialoutId) = 0;
};

enum class AlarmOrder { Unsorted, State, UnitName, Uaf };

/// Follows the alarms of every open unit.
class TCurrentAlarms : public QObject {
    Q_OBJECT

public:
    explicit TCurrentAlarms(TOpenUnits& units);

    void SetDialout(TAlarmDialout* dialout) { FDialout = dialout; }
    /// Forgets every `dialoutId`, and offers the alarms that had one again.
    void RepeatDialouts();
    /// Whether a unit's new events are fetched when one of its alarms has become active.
    void SetAutoEvents(bool on) { FAutoEvents = on; }

    std::vector<CurrentAlarm> Alarms(AlarmOrder order = AlarmOrder::Unsorted) const;
    /// Whether any is in another state than "Cleared".
    bool NeedsAttention() const;

    // These three write to a unit, and pump messages meanwhile.
    void Acknowledge(const POnlineUnit& unit, int number);
    void AcknowledgeAll();
    /// What the dial-out server reports of an alarm.
    void DialoutStatus(int dialoutId, int status);

signals:
    void Changed();

private:
    using Place = std::vector<CurrentAlarm>::iterator;

    Place Find(const POnlineUnit& unit, int number);
    void ShowAlarm(const POnlineUnit& unit, int number);
    void HideAlarm(const POnlineUnit& unit, int number);
    bool UpdateAlarmPanel(const POnlineUnit& unit, int number);
    void TakeState(const POnlineUnit& unit, int number);
    void RemoveUnitAlarms(const POnlineUnit& unit);
    void AutoEventDownload(const POnlineUnit& unit);
    void UpdateAlarm(CurrentAlarm& alarm);
    /// Tells the unit's session whether the alarm's hand-over waits.
    void NoteHandOff(const CurrentAlarm& alarm) const;
    void EndDialout(CurrentAlarm& alarm);

    /// In the order they came.
    std::vector<CurrentAlarm> FAlarms;
    /// The units with an alarm whose event has not been fetched.
    std::set<UnitId> FNewAlarms;
    std::deque<std::pair<POnlineUnit, int>> FAcknowledgments;
    TAlarmDialout* FDialout = nullptr;
    bool FAutoEvents = false;
    bool FDownloading = false;
};

} // namespace telvo::manager
