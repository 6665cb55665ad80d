#include "manager/link/session/identification.h"

#include "manager/base/core/conversions.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/session/open_units.h"

#include <algorithm>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr int HalvernFamily = 111;
constexpr int Model5000 = 1;
constexpr int Model7000 = 2;
constexpr int FactoryAddress = 255;
constexpr int AnyAddress = 0;

constexpr auto FirstPause = 1s;
constexpr auto ProbePause = 500ms;
constexpr auto ReplyTimeout = 1s;
constexpr auto SetupPause = 100ms;
constexpr auto QuietBoxTimeout = 30s;

bool Confirm(const QString& question)
{
    return TimedMessageBox(question, NoTimeout, BoxButton::Yes | BoxButton::No, BoxType::Confirmation) ==
           BoxResult::Yes;
}

} // namespace

TIdentification::TIdentification(TOnlineUnit& unit, bool quiet)
    : FUnit(unit),
      FPort(unit.Owner().Lines().Port(unit.PortIndex())),
      FQuiet(quiet),
      FComm(QString::number(unit.PortIndex() + 1)),
      FBudget(PortBudget(unit.PortIndex()))
{
}

bool TIdentification::IdentifyUnit()
{
    const bool byTelephone = Settings().ports[FUnit.PortIndex()].type == PortType::PhoneModem;
    if (const auto id = Ask(FUnit.SlaveAddress(), byTelephone ? 2 * FBudget : FBudget, FirstPause))
        return IsServedModel(*id, "Unit on Comm " + FComm + " is not a Halvern!");
    if (!FUnit.CanTransact())
        return false;
    if (!FUnit.IsCaller() && IdentifyNewUnit())
        return true;
    // A call that has ended is no fault of the unit's.
    if (!FUnit.CanTransact())
        return false;
    AddStatusMessage(2, "Could not get Unit ID from comm " + FComm + "!");
    return false;
}

bool TIdentification::IdentifyNewUnit()
{
    AddStatusMessage(2, "Checking to see if this is a new Telvo 7000.");
    if (const auto id = Ask(FactoryAddress, FBudget, ProbePause)) {
        if (!IsServedModel(*id, {}))
            return false;
        AddStatusMessage(1, "New Telvo 7000 found!");
        return SetupNewUnit();
    }
    if (!FUnit.CanTransact())
        return false;
    if (!FQuiet)
        return PollForAnyUnit();
    ShowError(QString("Either the unit on Comm %1 is not a Halvern or its slave id is not %2!")
                  .arg(FComm)
                  .arg(FUnit.SlaveAddress()));
    return false;
}

bool TIdentification::SetupNewUnit()
{
    const int slave = FUnit.SlaveAddress();
    const auto setAddress = [&](TRegClass& item) {
        // A request takes its address as it is queued.
        FUnit.Entry()->SetSlaveAddress(FactoryAddress);
        item.SetInteger(slave);
        FUnit.Entry()->SetSlaveAddress(slave);
    };
    if (!Write(reg::SlaveAddress, setAddress) ||
        !Write(reg::UnitIdNumber, [this](TRegClass& item) { item.SetString(FUnit.UnitIdText()); }))
        return false;
    FUnit.FIdentityWritten = true;
    return Write(reg::UnitName, [this](TRegClass& item) { item.SetString(FUnit.Name()); }) &&
           Write(reg::RealTimeClock, [](TRegClass& item) {
               item.SetInteger(static_cast<std::int32_t>(DateTimeToUnitSeconds(Clock::WallTime())));
           });
}

bool TIdentification::Write(int index, const std::function<void(TRegClass&)>& change)
{
    TRegClass& item = FUnit.Map()[index];
    item.StopHolding();
    change(item);
    const bool written = FUnit.WaitForWrite(index);
    // Sent at some later connect, the time would be wrong.
    if (!written)
        item.DiscardWrite();
    FUnit.Pause(SetupPause);
    return written;
}

bool TIdentification::PollForAnyUnit()
{
    if (!Confirm(QString("There is no new Telvo 7000 or one with Slave ID %1 on this port. Would you like to poll for "
                         "one with a different ID? (Not recommended for Radio Networks)")
                     .arg(FUnit.SlaveAddress())))
        return false;
    AddStatusMessage(2, "Checking to see if there is any Telvo 7000 on this port.");
    const auto id = Ask(AnyAddress, FBudget, ProbePause);
    return id && IsServedModel(*id, "No Halvern found on Comm " + FComm + "!") &&
           Confirm(QString("Telvo 7000 found with ID %1. Would you like use this Slave ID for this unit from now on?")
                       .arg(id->slave)) &&
           AdoptAddress(id->slave);
}

bool TIdentification::AdoptAddress(int slave)
{
    TdmUnitDB& database = FUnit.Owner().Database();
    if (!database.FindUnit(FUnit.UnitNumber())) {
        ShowError("Unit not found in database?");
        return false;
    }
    if (!LogFailure(database.ChangeUnit(FUnit.UnitNumber(), {{unit_field::SlaveID, slave}}))) {
        ShowError("Unable to change database!");
        return false;
    }
    FUnit.Entry()->SetSlaveAddress(slave);
    return true;
}

std::optional<modbus::SlaveId> TIdentification::Ask(int slave, std::chrono::milliseconds budget,
                                                    std::chrono::milliseconds pause)
{
    // The port is asked, not the event, which the connect of another unit inside these waits would use up.
    const auto isDone = [this] { return !FPort.IsIdentifying(); };
    const bool pumps = !FUnit.IsCaller();
    const Instant deadline = Clock::After(budget);
    FPort.Post({TM_REPORT_SLAVE_ID, slave});
    do {
        FUnit.Pause(pause, pumps ? Pump::All : Pump::Nothing);
        if (!FUnit.Await(isDone, ReplyTimeout, pumps ? Pump::Selective : Pump::Nothing))
            continue;
        if (const modbus::SlaveId id = FPort.LastSlaveId(); id.slave >= 0) {
            AddStatusMessage(1, QString("Got Unit ID from port: %1").arg(id.slave));
            return id;
        }
        if (!Clock::HasPassed(deadline)) {
            AddStatusMessage(3, "Failed to get unit id from port, trying again...");
            FPort.Post({TM_REPORT_SLAVE_ID, slave});
        }
    } while (FUnit.CanTransact() && !Clock::HasPassed(deadline));

    if (!FUnit.CanTransact() && !FUnit.CallLost())
        AddStatusMessage(1, "Connection to '" + FUnit.Name() + "' aborted by user.");
    return std::nullopt;
}

bool TIdentification::IsServedModel(const modbus::SlaveId& id, const QString& otherFamily) const
{
    if (id.family == HalvernFamily && id.model == Model7000)
        return true;
    if (id.family == HalvernFamily && id.model == Model5000)
        ShowError("Unit on Comm " + FComm + " is a Halvern 5000, not a Halvern 7000.");
    else if (id.family == HalvernFamily)
        ShowError("Unkown Halvern Model detected.");
    else if (!otherFamily.isEmpty())
        ShowError(otherFamily);
    return false;
}

void TIdentification::ShowError(const QString& text) const
{
    TimedMessageBox(text, FQuiet ? QuietBoxTimeout : NoTimeout, BoxButton::Ok, BoxType::Error);
}

bool TOnlineUnit::IdentifyCaller()
{
    const std::shared_ptr<TOnlineUnit> keptAlive = shared_from_this();
    const QString where = QString(" on comm %1").arg(PortIndex() + 1);
    const auto fail = [&] {
        AddStatusMessage(1, "Could not identify " + Name() + where + "!");
        return false;
    };

    const bool hasAddress = ReadAndWait(reg::SlaveAddress, Pump::All);
    if (hasAddress)
        FEntry->SetSlaveAddress(Map()[reg::SlaveAddress].AsInteger());
    if (!hasAddress || !ReadAndWait(reg::UnitIdNumber, Pump::All) || !ReadAndWait(reg::UnitName, Pump::All)) {
        // These waits pump nothing, so the notice of a call that has ended would come only once the call is closed.
        if (CallLost())
            AddStatusMessage(1, "The call to '" + Name() + "' has ended.");
        else
            AddStatusMessage(2, "Could not read unit ID and unit name from '" + Name() + "'" + where + ".");
        return fail();
    }
    FUnitIdText = Map()[reg::UnitIdNumber].AsString();
    const QString name = Map()[reg::UnitName].AsString();

    const Result<std::vector<UnitRow>> table = FOwner.Database().Units();
    if (!table)
        AddStatusMessage(2, "Identify unit error: " + table.Message());
    const std::vector<UnitRow> rows = table.ValueOr({});
    const auto row = std::ranges::find_if(
        rows, [&](const UnitRow& unit) { return unit.slaveId == SlaveAddress() && unit.description == name; });
    if (row == rows.end()) {
        FEntry->SetName(name);
        return fail();
    }

    AddStatusMessage(1, Name() + where + " identified as " + name);
    FEntry->SetName(name);
    FUnitNumber = row->number;
    emit FOwner.ListChanged();
    LoadUnit();
    return true;
}

} // namespace telvo::manager
