#include "datalib/telvo_lib.h"
#include "manager/base/core/application.h"
#include "manager/base/core/status_log.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "manager/shell/core/inactivity_watch.h"
#include "platform/messages/pump.h"
#include "platform/ui/desktop.h"

#include <QCursor>

namespace telvo::manager {
namespace {

/// For the clients to close, and to release their units themselves.
constexpr std::chrono::seconds ClientGrace{10};

void InactivityExpired(TManager& manager)
{
    const TWaitCursor waiting;
    AddStatusMessage(5, "User-Inactivity Timeout Expired, disconnecting units.");
    emit manager.InactivityExpired();
    CloseClients();
    if (!PumpUntil(IsShuttingDown, ClientGrace))
        manager.Units().DisconnectAllUnits();
}

} // namespace

void WireInactivity(TManager& manager)
{
    auto& watch = manager.Add<TInactivityWatch>([] { return QCursor::pos(); });
    QObject::connect(&watch, &TInactivityWatch::Armed, &manager.MainWindow(), &TfrmHCCMain::ArmTimeLight);
    QObject::connect(&watch, &TInactivityWatch::Counted, &manager.MainWindow(), &TfrmHCCMain::ShowTimeLeft);
    QObject::connect(&watch, &TInactivityWatch::Expired, &manager, [&manager] { InactivityExpired(manager); });
    QObject::connect(&manager, &TManager::Started, &watch, &TInactivityWatch::Arm);
    QObject::connect(&manager, &TManager::OptionsChanged, &watch, &TInactivityWatch::Arm);
    QObject::connect(&manager, &TManager::Closing, &watch, &TInactivityWatch::Stop);
}

} // namespace telvo::manager
