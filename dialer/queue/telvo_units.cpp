#include "dialer/queue/telvo_units.h"

#include "common/schemas/event_schema.h"
#include "platform/core/clock.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/tables/table.h"

namespace telvo::dialer {
namespace {

/// The table is never kept open: the manager and the viewer need it to themselves at times.
TableResult<TTable> OpenEvents(const QString& unitDir)
{
    return TTable::OpenOrCreate(EventTablePath(unitDir), DialerEventSchema());
}

} // namespace

bool TTelvoUnits::IniUnit(int unitId, const QString& callZones, const QString& folder)
{
    RemoveUnit(unitId);
    if (folder.isEmpty() || !FolderExists(folder)) {
        FLog.LogMessage("TTelvoUnit.Create() - Unit directory does not exist");
        return false;
    }
    FUnitDirs[unitId] = ResolvePath(folder + '/');
    FZones.SetUnitZones(unitId, callZones);
    // A table that cannot be made must not keep the unit's alarms from being called out.
    if (!FileExists(EventTablePath(folder))) {
        if (const TableResult<TTable> created = OpenEvents(folder); !created)
            FLog.LogMessage(created.Message());
    }
    return true;
}

bool TTelvoUnits::RemoveUnit(int unitId)
{
    FZones.RemoveUnitZones(unitId);
    return FUnitDirs.erase(unitId) > 0;
}

QString TTelvoUnits::UnitDirOf(int unitId) const
{
    const auto found = FUnitDirs.find(unitId);
    return found == FUnitDirs.end() ? QString() : found->second;
}

QString TTelvoUnits::VoiceDirOf(int unitId) const
{
    return FUnitDirs.contains(unitId) ? UnitDirOf(unitId) + "Voice/" : QString();
}

bool TTelvoUnits::LogEventFor(const TQueEntry& entry, EventCode code)
{
    const int unitId = entry.alarm.unitId;
    if (!FUnitDirs.contains(unitId))
        return false;
    const EventRow row{.time = Clock::WallTime(),
                       .code = static_cast<int>(code),
                       .subCode = entry.id,
                       .description = EventDescription(code, entry.alarm)};
    try {
        OpenEvents(UnitDirOf(unitId)).Value().Insert(ValuesOf(row)).OrThrow();
        return true;
    } catch (const Exception& exception) {
        FLog.LogMessage(FormatText("LogEvent() exception: <%s> Unit=%d %s SubCode(AlarmId)=%d", MessageOf(exception),
                                   unitId, row.description, entry.id));
        return false;
    }
}

} // namespace telvo::dialer
