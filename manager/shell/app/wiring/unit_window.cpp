#include "manager/screens/unit_window/unit_window.h"

#include "manager/link/windows/port_status.h"
#include "manager/screens/webstatus/web_status_screen.h"
#include "manager/services/printing/printer/printing.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"

namespace telvo::manager {
namespace {

void ShowUnitWindow(TManager& manager, const POnlineUnit& unit, OpenReason reason)
{
    auto* window = new TfrmTelvoMain(unit, reason);
    QObject::connect(window, &TfrmTelvoMain::SnooperRequested, manager.Find<TfrmPortStatus>(), &TfrmPortStatus::Snoop);
    QObject::connect(window, &TfrmTelvoMain::AlarmsRequested, &manager,
                     [&manager] { emit manager.MainWindow().Commanded(MainCommand::Alarms); });
    QObject::connect(window, &TfrmTelvoMain::PrintRequested, &manager,
                     [window](const POnlineUnit& unit) { PrintProgramming(window, unit->Name(), unit->Map()); });

    window->SetScreenFactory(ScreenKind::WebStatus, [&manager](const ScreenContext& context) {
        return new TfrmTelvoWebStatus(context, manager.Find<TWebStatus>()->Of(context.unit->Entry()));
    });

    window->Open();
}

} // namespace

void WireUnitWindow(TManager& manager)
{
    manager.Hooks().showUnitWindow = std::bind_front(ShowUnitWindow, std::ref(manager));
}

} // namespace telvo::manager
