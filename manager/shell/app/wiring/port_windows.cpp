#include "manager/link/windows/comm_setup.h"
#include "manager/link/windows/polling_list.h"
#include "manager/link/windows/port_status.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "platform/ui/desktop.h"

namespace telvo::manager {

void WirePortStatus(TManager& manager)
{
    auto& status = manager.Add<TfrmPortStatus>(manager.Lines(), &manager.MainWindow());
    manager.OnCommand(MainCommand::PortStatus, [&status] { status.Open(); });
    QObject::connect(&manager.MainWindow(), &TfrmHCCMain::PortLightChosen, &status, &TfrmPortStatus::SelectPort);
    QObject::connect(&manager, &TManager::SettingsSaved, &status, &QDialog::reject);
}

void WireCommSetup(TManager& manager)
{
    auto& setup = manager.Add<TfrmCommSetup>(manager.Lines(), &manager.MainWindow());
    manager.OnCommand(MainCommand::PortSetup, [&setup] { setup.Open(); });
}

void WirePollingList(TManager& manager)
{
    auto& list = manager.Add<TfrmPollingList>(&manager.MainWindow());
    manager.Lines().StartPolling(list.Handle());
    QObject::connect(manager.Find<TfrmPortStatus>(), &TfrmPortStatus::PollingListRequested, &list,
                     [&list] { BringToFront(list); });
    QObject::connect(&manager, &TManager::Closing, &list, &QDialog::reject);
}

} // namespace telvo::manager
