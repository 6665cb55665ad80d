#include "manager/base/windows/text_grid.h"
#include "manager/screens/diagnostics/diagnostic_screens.h"
#include "manager/screens/frame/module_kinds.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds CounterPeriod{5};
constexpr reg::Family Counters[] = {reg::ModuleStackUsage, reg::ModulePacketTimeouts,
                                    reg::ModuleMainboardPacketTimeouts, reg::ModuleMainboardChecksumErrors};

QStringList CellsOf(const TTelvoMap& map, int module)
{
    const auto text = [&](reg::Family field) { return map[field(module)].AsString(); };
    const int type = map[reg::ModuleType(module)].AsInteger();
    QStringList cells{QString::number(module), ModuleTypeName(type)};
    if (FindModuleKind(type)) {
        cells << text(reg::ModuleVersion)
              << text(reg::ModuleMonth) + '/' + text(reg::ModuleDay) + '/' + text(reg::ModuleYear);
        for (const reg::Family counter : Counters)
            cells << text(counter);
    }
    return cells;
}

} // namespace

TfrmTelvoModuleInfo::TfrmTelvoModuleInfo(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoModuleInfo", "ModuleInfo"),
      grdModules(new TTextGrid("grdModules", {"#", "Type", "Version", "Date", "Stack Usage", "Packet Timeouts",
                                              "Mainboard Timeouts", "M.B. Bad Checksums"}))
{
    for (const int module : reg::Modules.Elements()) {
        for (const reg::Family counter : Counters)
            Polls().Add(counter(module), CounterPeriod);
    }
    grdModules->FixRows(reg::Modules.count, {"15", "4 Analog Outputs", "10.00", "12/31/2000"});

    const auto repoll = [this] {
        for (const int module : reg::Modules.Elements()) {
            for (const int index : reg::Modules.RegistersOf(module))
                Map()[index].QueueRead();
        }
    };
    auto* column = new QVBoxLayout(this);
    column->addWidget(grdModules);
    column->addLayout(ButtonRow({Command("btnRepoll", "Repoll", Access::Unknown, repoll)}));
}

void TfrmTelvoModuleInfo::ShowAll()
{
    for (const int module : reg::Modules.Elements())
        ShowModule(module);
}

void TfrmTelvoModuleInfo::ShowRegister(int index)
{
    if (const std::optional<int> module = reg::Modules.ElementOf(index))
        ShowModule(*module);
}

void TfrmTelvoModuleInfo::ShowModule(int module)
{
    grdModules->SetRow(module - reg::Modules.firstElement, CellsOf(Map(), module));
}

} // namespace telvo::manager
