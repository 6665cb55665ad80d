#pragma once

#include "dialer/base/dialer_log.h"
#include "dialer/queue/telvo_units.h"
#include "kits/siren/alarm_records.h"

#include <QObject>

#include <unordered_map>
#include <vector>

namespace telvo::dialer {

/// Every accepted alarm, and whose turn it is: one pass over an alarm's destinations, then the next alarm.
///
/// For the main thread only. Nothing here pumps, and no receiver of its signals may. An entry can go during any
/// wait, so keep its id and never a pointer.
class TQue : public QObject {
    Q_OBJECT

public:
    static constexpr int HighestId = 9999;

    TQue(TDialerLog& log, TTelvoUnits& units) : FLog(log), FUnits(units) {}

    /// Returns the new id. When the ids have come round, an entry that still has it gives way.
    int Add(TAlarmInfo alarm);
    bool Remove(int id);
    bool SetFlags(int id, AlarmFlags flags, bool on);

    /// In order of arrival.
    const std::vector<int>& Ids() const { return FOrder; }
    TQueEntry* FindAlarm(int id);
    /// By the digits of the id that a caller keyed.
    TQueEntry* FindAlarmByDigits(int digits);
    AlarmStatus GetStatus(int id) const;
    int Count() const { return static_cast<int>(FOrder.size()); }
    int AckedCount() const { return CountOf(as_Acked); }
    int SelfAckedCount() const { return CountOf(as_SelfAcked); }

    /// The entry that the port serves, or null.
    TQueEntry* Current() { return FindAlarm(FCurrentId); }
    /// The entry that an inbound caller has named, or null.
    TQueEntry* CallBack() { return FindAlarm(FCallBackId); }
    void SetCallBack(const TQueEntry* entry) { FCallBackId = entry ? entry->id : NoAlarm; }

    /// Applies the flags that it meets on its way. True when `Current` has a destination to call or to wait for.
    bool NextAlarmForPort();
    /// The outcome of the call to `Current`'s current destination.
    void UpdateAlarmCallStatus(AlarmStatus outcome, PortState next);
    /// The outcome of the wait for that destination's call-back.
    void UpdateAlarmAnsStatus(AlarmStatus outcome, PortState next);

signals:
    /// An entry was added, removed or finished, or its flags changed.
    void Changed();
    void Finished(int id, telvo::dialer::AlarmStatus status);
    /// The entry that the port was serving has been freed.
    void CurrentLost();

private:
    int CountOf(AlarmStatus status) const;
    bool Visit(TQueEntry& entry);
    void ApplyFlag(TQueEntry& entry);
    bool CheckCallZone(TQueEntry& entry);
    void AdvanceDestination(TQueEntry& entry);
    bool Settle(TQueEntry& entry);
    void Finish(TQueEntry& entry, AlarmStatus status);
    void Requeue(TQueEntry& entry);
    void LogOutcome(const char* step, const TQueEntry& entry, AlarmStatus outcome, PortState next);
    void ClearPortCall();
    void PassTurn();

    TDialerLog& FLog;
    TTelvoUnits& FUnits;
    std::unordered_map<int, TQueEntry> FEntries;
    std::vector<int> FOrder;
    int FNextId = 1;

    int FCurrentId = NoAlarm;
    int FCallBackId = NoAlarm;
    /// Where in `FOrder` the turn is.
    std::size_t FIndex = 0;
};

} // namespace telvo::dialer
