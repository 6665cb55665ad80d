#include "manager/services/alarms/windows/alarms_window.h"
#include "manager/services/logs/windows/log_downloads.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "platform/ui/desktop.h"

namespace telvo::manager {

void WireAlarms(TManager& manager)
{
    auto& alarms = manager.Add<TCurrentAlarms>(manager.Units());
    auto& window = manager.Add<TfrmAlarms>(alarms, CreateWavePlayer(), &manager.MainWindow());
    manager.OnCommand(MainCommand::Alarms, [&window] { BringToFront(window); });
    QObject::connect(&manager, &TManager::Closing, &window, &QWidget::close);
    QObject::connect(&alarms, &TCurrentAlarms::Changed, &window, [&manager, &alarms] {
        manager.MainWindow().SetAlarmLight(!alarms.Alarms().empty(), alarms.NeedsAttention());
    });

    QObject::connect(manager.Find<TLogService>(), &TLogService::AlarmEventAdded, &window, &TfrmAlarms::AddAlarmEvent);
    QObject::connect(&manager, &TManager::UnknownUnitCalled, &window, &TfrmAlarms::AddUnknownCaller);
    QObject::connect(&manager, &TManager::IncomingCallHandled, &window, &TfrmAlarms::ShowNewHistory);
}

} // namespace telvo::manager
