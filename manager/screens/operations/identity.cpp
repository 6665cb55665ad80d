#include "manager/screens/operations/identity.h"

#include "manager/base/core/application.h"
#include "manager/base/core/conversions.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "manager/link/session/open_units.h"
#include "platform/core/file_names.h"

#include <QDir>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto ClearPause = 500ms;
constexpr auto ClearTimeout = 5s;

bool RenameFolder(const QString& from, const QString& to)
{
    return IsUnitDir(from) && QDir().rename(ResolvePath(from), ResolvePath(to));
}

void StoreName(TOnlineUnit& unit)
{
    const QString oldDir = unit.Directory();
    const QString newDir = WorkingDirectory() + QString::number(unit.UnitNumber()) + "_" + AlphaNumOnly(unit.Name());
    const bool moved = newDir != oldDir && RenameFolder(oldDir, newDir);
    const NamedValues changes{{unit_field::Description, unit.Name()}, {unit_field::Dir, moved ? newDir : oldDir}};
    const bool stored = LogFailure(unit.Owner().Database().ChangeUnit(unit.UnitNumber(), changes));
    if (moved && (stored || !RenameFolder(newDir, oldDir)))
        unit.SetDirectory(newDir);
}

bool WriteAddress(TOnlineUnit& unit, int address)
{
    TRegClass& item = unit.Map()[reg::SlaveAddress];
    item.SetInteger(address);
    if (!unit.WaitForWrite(reg::SlaveAddress)) {
        // Left pending, it would move the unit at the next connect, and the session would not follow.
        item.DiscardWrite();
        return false;
    }
    unit.Entry()->SetSlaveAddress(address);
    return true;
}

/// Requests that were queued for the old address would never be answered.
void RequeueRequests(TOnlineUnit& unit)
{
    NamedEvents events;
    events.PortQueueCleared.Reset();
    unit.Owner().Lines().Port(unit.PortIndex()).Post({TM_CLEAR_PORT_QUEUE, unit.Entry()->Id(), 1});
    WaitPumping(ClearPause);
    if (unit.State() != UnitState::Online)
        return;
    if (events.PortQueueCleared.WaitPumping(ClearTimeout, SelectivePump())) {
        AddStatusMessage(1, "'" + unit.Name() + "' Queue Emptied.");
    } else {
        AddStatusMessage(2, "Could not clear port queue!");
        PostMessageBox("There was a problem clearing the port queue. You should disconnect and then reconnect.",
                       NoTimeout, BoxButton::Ok, BoxType::Error);
    }
    for (TRegClass& item : unit.Map()) {
        if (item.WritePending())
            item.QueueWrite();
    }
    if (unit.Map().SeedCount() > 0)
        unit.Map().SeedQueue();
}

} // namespace

void AdoptUnitName(TOnlineUnit& unit)
{
    TRegClass& item = unit.Map()[reg::UnitName];
    if (item.AsString().isEmpty()) {
        // An operator who has emptied the box may have typed on since.
        if (!item.WritePending())
            item.SetString("Unnamed Telvo 7000");
        return;
    }
    const QString oldName = unit.Name();
    TOpenUnits& units = unit.Owner();
    emit units.UnitRenaming(unit.Entry());
    unit.Entry()->SetName(item.AsString());
    if (units.Database().FindUnit(unit.UnitNumber()))
        StoreName(unit);
    emit units.UnitRenamed(unit.Entry());
    emit units.ListChanged();
    AddStatusMessage(2, "'" + oldName + "' renamed to '" + unit.Name() + "'");
}

bool ChangeSlaveAddress(TOnlineUnit& unit, int address)
{
    const int oldAddress = unit.SlaveAddress();
    if (!WriteAddress(unit, address))
        return false;
    TdmUnitDB& database = unit.Owner().Database();
    if (database.FindUnit(unit.UnitNumber()) &&
        !LogFailure(database.ChangeUnit(unit.UnitNumber(), {{unit_field::SlaveID, address}}))) {
        WriteAddress(unit, oldAddress);
        return false;
    }
    RequeueRequests(unit);
    return true;
}

} // namespace telvo::manager
