#include "manager/link/session/open_units.h"

#include "manager/base/core/application.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/status_log.h"
#include "manager/link/session/connector.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

namespace telvo::manager {

using namespace std::chrono_literals;

namespace {

/// How often the close of all units looks at logouts that the ports carry out, and at the latest.
constexpr auto LogoutRecheckInterval = 10ms;
constexpr auto LongestLookInterval = 1s;

} // namespace

TOpenUnits::TOpenUnits(TdmUnitDB& database, TLines& lines, TSessionDialogs& dialogs)
    : FDatabase(database),
      FLines(lines),
      FDialogs(dialogs),
      FWindow([this](const Message& message) { RegisterNotification(message); })
{
}

TOpenUnits::~TOpenUnits()
{
    // Those who listen were made later, and may be half gone.
    disconnect();
    while (!FUnits.empty())
        Free(std::shared_ptr(FUnits.back()));
}

POnlineUnit TOpenUnits::OpenUnit(int unitNumber, OpenReason reason, const Credentials& logon, int portIndex)
{
    std::shared_ptr<TOnlineUnit> unit = SessionOf(FindOpenUnit(unitNumber));
    if (unitNumber != UnidentifiedCaller && !FDatabase.FindUnit(unitNumber)) {
        PostMessageBox(QString("Unit %1 not found in database.").arg(unitNumber), NoTimeout, BoxButton::Ok,
                       BoxType::Error);
        emit ListChanged();
        return nullptr;
    }
    const bool isNew = !unit;
    if (isNew)
        unit = CreateUnit(unitNumber, portIndex);

    bool opened = true;
    if (reason == OpenReason::Offline) {
        unit->OpenOfflineSession();
    } else {
        const bool quiet = reason == OpenReason::Client || reason == OpenReason::Unattended;
        opened = unit->OpenSession(quiet, quiet ? logon : Credentials());
    }
    if (!opened) {
        if (isNew && unit->OnlineSessions() == 0)
            unit->CloseSession();
        // The other users of a unit that was open before may have left during the attempt.
        FreeIfUnused(unit);
    }
    emit ListChanged();
    return opened ? unit->Entry() : nullptr;
}

std::shared_ptr<TOnlineUnit> TOpenUnits::CreateUnit(int unitNumber, int portIndex)
{
    const UnitRow caller{.number = unitNumber, .portNum = portIndex, .description = UnknownUnitName};
    const auto unit = std::make_shared<TOnlineUnit>(*this, FDatabase.FindUnit(unitNumber).value_or(caller));
    unit->Map().AddReadListener(FWindow.Handle());
    FUnits.push_back(unit);
    if (!unit->IsCaller())
        unit->LoadUnit();
    return unit;
}

void TOpenUnits::CloseUnit(const POnlineUnit& entry, OpenReason reason)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(entry);
    if (!unit)
        return;
    if (reason == OpenReason::Offline)
        unit->CloseOfflineSession();
    else
        unit->CloseSession();
    FreeIfUnused(unit);
    emit ListChanged();
}

void TOpenUnits::DisconnectUnit(const POnlineUnit& entry)
{
    if (const std::shared_ptr<TOnlineUnit> unit = SessionOf(entry)) {
        unit->CloseAllSessions();
        Free(unit);
    }
    emit ListChanged();
}

bool TOpenUnits::ClosesOnItsOwnPort(const TOnlineUnit& unit) const
{
    // Anything else may have to wait for a window or a connect, and is closed by itself.
    return unit.State() == UnitState::Online && unit.UnitWindow() == NoWindow && IsPortIndex(unit.PortIndex());
}

void TOpenUnits::DisconnectAllUnits(const std::function<void(const QString&)>& showWaiting)
{
    // Each port closes its units in turn, the last opened first, as they would be one after another; the ports do so
    // side by side, since what one sends does not depend on another. Only the logouts run side by side: the steps
    // before them are confirmed by events that all ports share, and are quick.
    struct Closing {
        std::shared_ptr<TOnlineUnit> unit;
        std::unique_ptr<TConnector> connector;
    };
    const auto show = [&](const QString& text) {
        if (showWaiting)
            showWaiting(text);
    };
    std::array<std::deque<std::shared_ptr<TOnlineUnit>>, PortCount> lanes;
    std::array<std::optional<Closing>, PortCount> closing;
    const auto isIdle = [&] {
        return std::ranges::all_of(closing, [](const auto& lane) { return !lane; }) &&
               std::ranges::all_of(lanes, [](const auto& lane) { return lane.empty(); });
    };
    const auto runLanes = [&] {
        while (!isIdle()) {
            QStringList awaited;
            for (int port = 0; port < PortCount; ++port) {
                while (!closing[port] && !lanes[port].empty()) {
                    const std::shared_ptr<TOnlineUnit> unit = lanes[port].front();
                    lanes[port].pop_front();
                    if (std::ranges::find(FUnits, unit) == FUnits.end())
                        continue; // Freed inside a wait.
                    if (!ClosesOnItsOwnPort(*unit)) {
                        DisconnectUnit(unit->Entry());
                        continue;
                    }
                    // As `TOnlineUnit::CloseAllSessions` does, up to the last online session.
                    while (unit->FOfflineSessions > 0)
                        unit->CloseOfflineSession();
                    while (unit->FOnlineSessions > 1)
                        unit->CloseSession();
                    closing[port] = Closing{unit, std::make_unique<TConnector>(*unit)};
                    closing[port]->connector->BeginDisconnect();
                }
                if (closing[port])
                    awaited << closing[port]->connector->Description();
            }
            show("Disconnecting " + awaited.join(", ") + "...");
            const auto pumpsAll = [&] {
                return std::ranges::all_of(closing,
                                           [](const auto& lane) { return !lane || lane->connector->PumpsAll(); });
            };
            const bool all = pumpsAll();
            PumpOptions options = all ? PumpOptions() : SelectivePump();
            options.recheckEvery = LogoutRecheckInterval;
            PumpUntil(
                [&] {
                    return pumpsAll() != all || std::ranges::any_of(closing, [](const auto& lane) {
                               return lane && lane->connector->IsDue();
                           });
                },
                LongestLookInterval, options);
            for (std::optional<Closing>& lane : closing) {
                if (!lane || !lane->connector->AdvanceDisconnect())
                    continue;
                // As `CloseSession` ends.
                lane->unit->Map()[reg::RunDiagnostic].DiscardWrite();
                lane->unit->PublishState();
                Free(lane->unit);
                lane.reset();
                emit ListChanged();
            }
        }
    };

    const std::vector<std::shared_ptr<TOnlineUnit>> units = FUnits;
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        if (std::ranges::find(FUnits, *unit) == FUnits.end())
            continue; // Freed inside a wait.
        if (ClosesOnItsOwnPort(**unit)) {
            lanes[(*unit)->PortIndex()].push_back(*unit);
            continue;
        }
        runLanes();
        show("Disconnecting '" + (*unit)->Name() + "'...");
        DisconnectUnit((*unit)->Entry());
    }
    runLanes();
    show({});
    AddStatusMessage(1, "Units disconnected.");
    Clock::Sleep(100ms);
}

void TOpenUnits::FreeIfUnused(const std::shared_ptr<TOnlineUnit>& unit)
{
    // A connect or disconnect further down the stack comes here again when it has ended.
    if (unit->SessionCount() == 0 && unit->State() == UnitState::Offline)
        Free(unit);
}

void TOpenUnits::Free(const std::shared_ptr<TOnlineUnit>& unit)
{
    if (std::erase(FUnits, unit) == 0)
        return;
    unit->Map().RemoveReadListener(FWindow.Handle());
    unit->Destroy();
}

std::vector<POnlineUnit> TOpenUnits::Units() const
{
    std::vector<POnlineUnit> entries;
    std::ranges::transform(FUnits, std::back_inserter(entries), &TOnlineUnit::Entry);
    return entries;
}

POnlineUnit TOpenUnits::FindOpenUnit(int unitNumber) const
{
    const auto found = std::ranges::find(FUnits, unitNumber, [](const auto& unit) { return unit->Map().UnitNumber(); });
    return found == FUnits.end() || unitNumber == UnidentifiedCaller ? nullptr : (*found)->Entry();
}

POnlineUnit TOpenUnits::FindById(UnitId id) const
{
    const auto found = std::ranges::find(FUnits, id, [](const auto& unit) { return unit->Entry()->Id(); });
    return found == FUnits.end() ? nullptr : (*found)->Entry();
}

int TOpenUnits::IndexOfOpenUnit(const POnlineUnit& unit) const
{
    const auto found = std::ranges::find(FUnits, unit, &TOnlineUnit::Entry);
    return found == FUnits.end() ? -1 : static_cast<int>(found - FUnits.begin());
}

void TOpenUnits::RegisterNotification(const Message& message)
{
    const bool known = message.number == WM_REG_READ || message.number == WM_LOGON_REFUSED ||
                       message.number == WM_LOGON_RENEWED || message.number == WM_CALL_ENDED;
    if (!known || IsShuttingDown())
        return;
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(FindById(static_cast<UnitId>(message.wParam)));
    if (!unit)
        return;
    if (message.number == WM_LOGON_REFUSED)
        unit->LogOnAgain();
    else if (message.number == WM_LOGON_RENEWED)
        unit->LoggedOnAgain();
    else if (message.number == WM_CALL_ENDED)
        EndLostCall(unit);
    else
        unit->OnRegisterRead(static_cast<int>(message.lParam));
}

void TOpenUnits::EndLostCall(const std::shared_ptr<TOnlineUnit>& unit)
{
    // A connect or a disconnect notices in its own waits, which then end, and the disconnect logs nothing out: the
    // unit can say nothing more. A notice of an earlier call finds the flag cleared by the next connect.
    if (unit->State() != UnitState::Online || !unit->CallLost())
        return;
    const QString text = "The call to '" + unit->Name() + "' has ended.";
    AddStatusMessage(1, text);
    const bool seenByOperator = unit->UnitWindow() != NoWindow;
    emit CallEnded(unit->Entry());
    if (unit->UnitWindow() != NoWindow)
        SendTo(unit->UnitWindow(), {WM_CLOSE_UNIT_FORMS, 1, 1});
    while (unit->State() == UnitState::Online)
        unit->CloseSession();
    FreeIfUnused(unit);
    emit ListChanged();
    if (seenByOperator)
        PostMessageBox(text, NoTimeout, BoxButton::Ok, BoxType::Error);
}

} // namespace telvo::manager
