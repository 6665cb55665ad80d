#pragma once

#include "dialer/base/dialer_log.h"
#include "dialer/queue/call_zones.h"
#include "dialer/queue/event_codes.h"

#include <QString>

#include <map>

namespace telvo::dialer {

/// The units that clients have introduced: their folders, event tables and call zones.
class TTelvoUnits {
public:
    explicit TTelvoUnits(TDialerLog& log) : FLog(log) {}

    /// Replaces what is known of the unit. False, and the unit is forgotten, when its folder is missing.
    bool IniUnit(int unitId, const QString& callZones, const QString& folder);
    bool RemoveUnit(int unitId);

    /// These end with a separator, and are empty for an unknown unit.
    QString UnitDirOf(int unitId) const;
    QString VoiceDirOf(int unitId) const;
    const TCallZones& Zones() const { return FZones; }

    /// Appends a row to the event table of the alarm's unit. A failure is logged, and never stops a call.
    bool LogEventFor(const TQueEntry& entry, EventCode code);

private:
    TDialerLog& FLog;
    std::map<int, QString> FUnitDirs;
    TCallZones FZones;
};

} // namespace telvo::dialer
