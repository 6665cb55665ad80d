#include "manager/base/core/message_box.h"
#include "manager/services/logs/windows/log_downloads.h"
#include "manager/services/printing/printer/printing.h"
#include "manager/services/schedule/windows/polling_window.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "platform/ui/desktop.h"

namespace telvo::manager {

namespace {

constexpr std::chrono::seconds PrintErrorBoxTimeout{30};

void PrintReport(const QString& heading, const TReportCells& report)
{
    const Result<> printed = PrintColumns("\tTelvo7000",
                                          {.heading = heading,
                                           .cells = report.cells,
                                           .columns = report.columns,
                                           .repeatHeaderRow = true,
                                           .keyColumn = true},
                                          QPageLayout::Landscape);
    // Nobody may be there, and the unit is still on the line.
    if (!printed)
        PostMessageBox(printed.Message(), PrintErrorBoxTimeout, BoxButton::Ok, BoxType::Error);
}

} // namespace

void WireSchedule(TManager& manager)
{
    const auto takeReportCells = [&manager] { return manager.Find<TLogService>()->TakeReportCells(); };
    const auto& runner = manager.Add<TPollRunner>(TPollRunner{manager.Units(), takeReportCells, PrintReport});
    auto& schedule = manager.Add<TPollSchedule>([&runner](const Poll& poll) { return runner.RunPoll(poll); });
    auto& window = manager.Add<TfrmPolling>(schedule, &manager.MainWindow());

    manager.OnCommand(MainCommand::TogglePolling, [&schedule] { schedule.SetPollingEnabled(!schedule.IsEnabled()); });
    manager.OnCommand(MainCommand::Polling, [&window] { BringToFront(window); });
    manager.OnCommand(MainCommand::PollingSchedule, [&window] { window.ShowPage(TfrmPolling::Page::Schedule); });
    manager.OnCommand(MainCommand::PollingResults, [&window] { window.ShowPage(TfrmPolling::Page::Results); });
    manager.OnCommand(MainCommand::PollingSetup, [&window] { window.ShowPage(TfrmPolling::Page::Setup); });
    QObject::connect(&window, &TfrmPolling::StateChanged, &manager.MainWindow(), &TfrmHCCMain::UpdatePollingLight);
    QObject::connect(&manager, &TManager::Started, &window, &TfrmPolling::Start);
    QObject::connect(&manager, &TManager::Closing, &window, [&schedule, &window] {
        schedule.SetPollingEnabled(false);
        window.close();
    });
}

} // namespace telvo::manager
