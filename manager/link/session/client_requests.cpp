#include "manager/link/session/client_requests.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/status_log.h"
#include "platform/core/number_text.h"
#include "platform/messages/message_window.h"

namespace telvo::manager {
namespace {

QString PointText(const TOnlineUnit& unit, int index)
{
    return QString("'%1', '%2'").arg(unit.Name(), unit.Map().UafDescription(index));
}

void SendStatus(const TOnlineUnit& unit, WindowHandle window, TUnitStatus status)
{
    static const QStringList names{"usDisconnected", "usConnected", "usAbort"};
    AddStatusMessage(9, QString("Sending %1 status for %2 to hwnd:%3")
                            .arg(names.value(static_cast<int>(status)), unit.Name(), QString::number(window)));
    PostTo(window, {GetUnitStatusID(), unit.UnitNumber(), static_cast<MessageParam>(status)});
}

/// Null, and logged under `action`, unless the unit is open and has such a point.
const TUAF* PointToForce(const TOnlineUnit* unit, int unitNumber, int index, const QString& action)
{
    if (!unit)
        AddStatusMessage(5, action + ": '" + GetUnitName(unitNumber) + "' is not online");
    else if (index < 0 || index >= DataPointCount)
        AddStatusMessage(5, action + ": '" + unit->Name() + QString("' has no data point %1").arg(index));
    else
        return &unit->Map().UafList()[index];
    return nullptr;
}

} // namespace

TClientRequests::TClientRequests(TOpenUnits& units) : FUnits(units)
{
    QObject::connect(&units, &TOpenUnits::CallEnded, &units,
                     [this, alive = std::weak_ptr(FAlive)](const POnlineUnit& unit) {
                         if (alive.lock())
                             LoseCall(unit);
                     });
}

bool TClientRequests::Handle(const Message& message)
{
    const auto [unit, index] = PointReference::Unpack(message.lParam);
    const auto window = static_cast<WindowHandle>(message.wParam);
    if (message.number == GetDLLConnectUnitID()) {
        const auto unitNumber = static_cast<int>(message.lParam);
        const auto request = static_cast<UnitMapRequest>(message.wParam);
        // No client could find a caller's unit again to close it.
        if (request == UnitMapRequest::Open && unitNumber != UnidentifiedCaller)
            FUnits.OpenUnit(unitNumber, OpenReason::Offline);
        else if (request == UnitMapRequest::Close)
            FUnits.CloseUnit(FUnits.FindOpenUnit(unitNumber), OpenReason::Offline);
    } else if (message.number == GetAddUAFsID()) {
        AddClientUaf(unit, index, window);
    } else if (message.number == GetRemoveUAFsID()) {
        // A client that ended while its unit's values stood still was never found out, and would keep the unit.
        ForgetEndedClients(unit, window);
        RemoveClientUaf(unit, index, window);
    } else if (message.number == GetSetValueID()) {
        RemoteForce(unit, index, UnpackForcedValue(message.wParam));
    } else if (message.number == GetUnforceID()) {
        RemoteUnforce(unit, index);
    } else {
        return false;
    }
    return true;
}

void TClientRequests::AddClientUaf(int unitNumber, int index, WindowHandle window)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FUnits.FindOpenUnit(unitNumber));
    if (!unit) {
        return AddStatusMessage(
            5, QString("Cannot add UAF <%1> to poll, unit '%2' is not open.").arg(index).arg(GetUnitName(unitNumber)));
    }
    const QString point = PointText(*unit, index);
    AddStatusMessage(8, "Adding UAF to poll: " + point);
    unit->Subscriptions().onWindowGone = [this, alive = std::weak_ptr(FAlive), unitNumber](WindowHandle gone) {
        if (alive.lock())
            ForgetWindow(unitNumber, gone);
    };
    if (!unit->Subscriptions().SubscribeUaf(index, window))
        return AddStatusMessage(5, "Error adding UAF to poll: " + point);
    if (unit->Subscriptions().Count() == 1)
        Connect(*unit, window);
    AddStatusMessage(5, "Added UAF to poll: " + point);
}

void TClientRequests::Connect(TOnlineUnit& unit, WindowHandle window)
{
    const UnitId id = unit.Entry()->Id();
    // The subscribers that began a connect have all left, and this one takes it over.
    if (!FConnecting.insert_or_assign(id, window).second)
        return;
    AddStatusMessage(5, "'" + unit.Name() + "' is not online yet...");
    const bool connected = FUnits.OpenUnit(unit.UnitNumber(), OpenReason::Client) != nullptr;
    const WindowHandle waiting = FConnecting.extract(id).mapped();

    if (connected)
        FConnected.insert(id);
    if (waiting == NoWindow)
        Release(unit);
    else
        SendStatus(unit, waiting, connected ? TUnitStatus::usConnected : TUnitStatus::usAbort);
}

void TClientRequests::RemoveClientUaf(int unitNumber, int index, WindowHandle window)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FUnits.FindOpenUnit(unitNumber));
    if (!unit) {
        return AddStatusMessage(5, QString("Cannot Remove UAF <%1> from poll, unit '%2' is not online")
                                       .arg(index)
                                       .arg(GetUnitName(unitNumber)));
    }
    if (!unit->Subscriptions().UnsubscribeUaf(index, window))
        return AddStatusMessage(5, "Error removing UAF from poll: " + PointText(*unit, index));
    AddStatusMessage(5, "Removed UAF from poll: " + PointText(*unit, index));
    if (unit->Subscriptions().Count() == 0) {
        Release(*unit);
        SendStatus(*unit, window, TUnitStatus::usDisconnected);
    }
}

void TClientRequests::ForgetWindow(int unitNumber, WindowHandle window)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FUnits.FindOpenUnit(unitNumber));
    if (!unit)
        return;
    const std::vector<int> points = unit->Subscriptions().PointsOf(window);
    if (!points.empty())
        AddStatusMessage(5, QString("Client hwnd:%1 of '%2' has ended.").arg(window).arg(unit->Name()));
    for (const int index : points)
        RemoveClientUaf(unitNumber, index, window);
}

void TClientRequests::ForgetEndedClients(int unitNumber, WindowHandle asking)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FUnits.FindOpenUnit(unitNumber));
    if (!unit)
        return;
    for (const WindowHandle window : unit->Subscriptions().Windows()) {
        if (window != asking && !WindowExists(window))
            ForgetWindow(unitNumber, window);
    }
}

void TClientRequests::Release(TOnlineUnit& unit)
{
    const UnitId id = unit.Entry()->Id();
    if (const auto connecting = FConnecting.find(id); connecting != FConnecting.end())
        connecting->second = NoWindow;
    else if (FConnected.erase(id) > 0)
        FUnits.CloseUnit(unit.Entry(), OpenReason::Client);
}

void TClientRequests::LoseCall(const POnlineUnit& entry)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(entry);
    if (!unit)
        return;
    const std::vector<WindowHandle> windows = unit->Subscriptions().Windows();
    unit->Subscriptions().UnsubscribeAllUafs();
    for (const WindowHandle window : windows)
        SendStatus(*unit, window, TUnitStatus::usAbort);
    if (FConnected.erase(entry->Id()) > 0)
        FUnits.CloseUnit(entry, OpenReason::Client);
}

void TClientRequests::RemoteForce(int unitNumber, int index, float value)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FUnits.FindOpenUnit(unitNumber));
    const TUAF* const point = PointToForce(unit.get(), unitNumber, index, "Remote Force");
    if (!point)
        return;
    const QString text =
        "Remote Forcing: '" + unit->Name() + "', " + point->UafText + " to " + FormatFixed(value, 2) + ".";
    const auto failed = [text] { AddStatusMessage(5, "FAILED: " + text); };
    AddStatusMessage(5, text);

    switch (point->Category) {
    case UafSource::Output:
        if (const std::optional<int> number = reg::PointRealValue.ElementOf(point->ValueRegister))
            unit->ForceIOPoint(*number, value);
        break;
    case UafSource::CVariable:
    case UafSource::LadderVariable:
        unit->Map()[point->ValueRegister].SetFloat(value);
        break;
    case UafSource::Bit:
        unit->SetRegisterBit(*point, value != 0, failed);
        break;
    default:
        failed();
    }
}

void TClientRequests::RemoteUnforce(int unitNumber, int index)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FUnits.FindOpenUnit(unitNumber));
    const TUAF* const point = PointToForce(unit.get(), unitNumber, index, "Remote Unforce");
    if (!point)
        return;
    const QString text = "Remote Unforcing: '" + unit->Name() + "', " + point->UafText + ".";
    AddStatusMessage(5, text);
    if (point->Category != UafSource::Output)
        AddStatusMessage(5, "FAILED: " + text);
    else if (const std::optional<int> number = reg::PointRealValue.ElementOf(point->ValueRegister))
        unit->SetIOPointForce(*number, UnforcePoint);
}

} // namespace telvo::manager
