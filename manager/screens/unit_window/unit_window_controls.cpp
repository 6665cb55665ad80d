// The unit window's menus and buttons.

#include "manager/base/core/application.h"
#include "manager/base/core/message_box.h"
#include "manager/base/windows/controls.h"
#include "manager/link/registers/data_points.h"
#include "manager/screens/alarms/alarm_screen.h"
#include "manager/screens/frame/module_kinds.h"
#include "manager/screens/unit_window/unit_window.h"
#include "platform/ui/icons.h"

#include <QMenuBar>
#include <QToolButton>

namespace telvo::manager {
namespace {

constexpr QSize ButtonIconSize{24, 24};
constexpr QSize ModuleIconSize{18, 18};
constexpr QSize ModuleButtonSize{32, 28};

void QueueModuleReads(TTelvoMap& map, int module)
{
    const int first = BoardPoints + (module - reg::Modules.firstElement) * PointsPerModule;
    for (const reg::Group& group : {reg::PointLabels, reg::PointValues}) {
        for (int point = first; point < first + PointsPerModule; ++point) {
            for (const int index : group.RegistersOf(point))
                map[index].QueueRead();
        }
    }
}

} // namespace

QAction* TfrmTelvoMain::AddItem(QMenu* menu, const QString& name, const QString& caption, Access level,
                                std::function<void()> action)
{
    QAction* item = menu->addAction(caption, this, [this, action = std::move(action)] {
        if (FClosing)
            return;
        const KeptAlive alive = FLifetime.Keep();
        action();
    });
    item->setObjectName(name);
    item->setVisible(Allows(level));
    return item;
}

QAction* TfrmTelvoMain::AddScreenItem(QMenu* menu, const QString& name, const QString& caption, ScreenKind kind,
                                      Access level, int page)
{
    return AddItem(menu, name, caption, level, [=, this] { OpenScreen(kind, page); });
}

TfrmTelvoMain::View TfrmTelvoMain::AddView(QMenu* menu, const QString& name, const QString& caption, QWidget* panel,
                                           const char* key)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(true);
    connect(item, &QAction::toggled, this, &TfrmTelvoMain::ArrangePanels);
    return {panel, item, key};
}

void TfrmTelvoMain::BuildMenus()
{
    using enum ScreenKind;
    constexpr Access Anyone = Access::Unknown;

    QMenu* menu = menuBar()->addMenu("&File");
    AddItem(menu, "miLoadProgramming", "&Load Programming...", Access::Administrator,
            [this] { LoadProgrammingFromFile(); });
    AddItem(menu, "miSaveProgramming", "&Save Programming...", Access::Administrator,
            [this] { SaveProgrammingToFile(); });
    AddItem(menu, "miPrintProgramming", "&Print Programming...", Anyone,
            [this] { emit PrintRequested(FUnit->Entry()); });
    menu->addSeparator();
    AddItem(menu, "miClose", "&Close", Anyone, [this] { close(); });

    menu = menuBar()->addMenu("&Status");
    AddItem(menu, "miViewAlarms", "View &Alarms...", Anyone, [this] { emit AlarmsRequested(); });
    AddItem(menu, "miViewEventLog", "View &Event Log...", Anyone, LaunchEventLogViewer);
    AddItem(menu, "miEventLog", "&Download Event Log", Access::StatusOnly, [this] { FUnit->DownloadEventLog({}); });
    AddScreenItem(menu, "miWebStatus", "&Web Status Report...", WebStatus);

    menu = menuBar()->addMenu("&Programming");
    AddScreenItem(menu, "miSystem", "&System...", System);
    AddScreenItem(menu, "miInputs", "&I/O Points...", IO);
    AddScreenItem(menu, "miAlarms", "&Alarms...", Alarms);
    AddScreenItem(menu, "miDestinations", "&Destinations...", Destinations);
    AddScreenItem(menu, "miDatalog", "Data&log...", Datalog);
    AddScreenItem(menu, "miReporting", "&Reporting...", Reporting);
    AddScreenItem(menu, "miLCD", "LCD...", Display);
    AddScreenItem(menu, "miVoice", "&Voice...", Voice);
    AddScreenItem(menu, "miControl", "&Control...", Control);
    AddScreenItem(menu, "miVariables", "Varia&bles...", Variables);
    AddScreenItem(menu, "miGasFlow", "&Gas Flow...", GasFlow)->setVisible(false);
    AddScreenItem(menu, "miPID", "&PID...", Pid);

    menu = menuBar()->addMenu("&Modules");
    int page = 0;
    for (const char* caption : {"0: Inputs 0-7", "0: Inputs 8-15", "0: Relay Outputs"}) {
        AddScreenItem(menu, QString("miIO%1").arg(page), caption, IO, Anyone, page);
        ++page;
    }
    for (ModuleSlot& slot : FModules) {
        const QString caption = QString("%1: Unknown").arg(page - BoardPages + 1);
        slot.item = AddScreenItem(menu, QString("miIO%1").arg(page), caption, IO, Anyone, page);
        slot.item->setEnabled(false);
        ++page;
    }

    menu = menuBar()->addMenu("&Diagnostics");
    menu->menuAction()->setVisible(Allows(Access::StatusOnly));
    AddScreenItem(menu, "miProcessors", "&Processors", Processors, Access::StatusOnly);
    AddScreenItem(menu, "miMotherboard", "&Motherboard", Motherboard, Access::StatusOnly);
    AddScreenItem(menu, "miModuleInformation", "Module &Information", ModuleInfo, Access::StatusOnly);
    AddItem(menu, "miRunDiagsCheckFaults", "Run Diags/Check Faults", Anyone, ShowUnderDevelopment)->setVisible(false);
    AddScreenItem(menu, "miRegMapInspector", "&Register Map Inspector", RegisterMap, Access::Administrator);
    AddScreenItem(menu, "miFlashUpgrade", "&Flash Upgrade", Flash, Access::Administrator);

    menu = menuBar()->addMenu("&View");
    FStatusView = AddView(menu, "miStatus", "Unit &Status", pnlStatus, "ShowStatus");
    FAlarmView = AddView(menu, "miAlarmStatus", "&Alarm Status", pnlAlarms, "AlarmStatus");
    FVerificationView = AddView(menu, "miRegVer", "&Register Verification", pnlVerification, "ShowVerify");
    FPendingView = AddView(menu, "miUpdatesPending", "&Updates Pending", pnlPending, "ShowUpdates");
}

void TfrmTelvoMain::BuildBody()
{
    BuildModulesBar();
    auto* body = new QWidget;
    FillWith(*body, WindowColour(*this));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins({});
    column->setSpacing(0);
    for (QWidget* panel : std::initializer_list<QWidget*>{FLights, pnlAlarms, BuildButtonBar(), pnlModules, pnlStatus,
                                                          pnlPending, pnlVerification})
        column->addWidget(panel);
    setCentralWidget(body);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const auto whileLit = [this](TLight* light, std::function<void()> action) {
        connect(light, &TLight::DoubleClicked, this, [light, action = std::move(action)] {
            if (light->IsLit())
                action();
        });
    };
    whileLit(FLights->lblAlarm, [this] { emit AlarmsRequested(); });
    whileLit(FLights->lblFault, ShowUnderDevelopment);
    whileLit(FLights->lblUpdating, [this] { FPendingView.item->toggle(); });
    connect(FLights->lblError, &TLight::DoubleClicked, this, [this] { emit SnooperRequested(FUnit->PortIndex()); });
    connect(pnlAlarms, &TAlarmPanel::AlarmClicked, this, [this](int alarm) {
        if (auto* screen = qobject_cast<TfrmTelvoAlarm*>(OpenScreen(ScreenKind::Alarms)))
            screen->ShowAlarmAt(alarm);
    });
}

QWidget* TfrmTelvoMain::BuildButtonBar()
{
    auto* bar = Named<QWidget>("pnlButtons");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(2);
    const auto add = [&](const QString& name, const QString& caption, const QString& hint, const QIcon& icon,
                         const QString& item) {
        auto* button = Named<QToolButton>(name);
        button->setText(caption);
        button->setToolTip(hint);
        button->setIcon(icon);
        button->setIconSize(ButtonIconSize);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(2 * ButtonIconSize.width());
        connect(button, &QToolButton::clicked, findChild<QAction*>(item), &QAction::trigger);
        row->addWidget(button);
        return button;
    };
    add("btnSystem", "System", "System Programming", IconOf(Icon::Settings), "miSystem");
    add("btnIO0", "0-7", "Motherboard Inputs 0-7", DrawIcon(InputsPicture), "miIO0");
    add("btnIO1", "8-15", "Motherboard Inputs 8-15", DrawIcon(InputsPicture), "miIO1");
    add("btnIO2", "Relays", "Motherboard Relay Outputs", DrawIcon(RelaysPicture), "miIO2");
    add("btnAlarms", "Alarms", "Alarms", IconOf(Icon::Alarm), "miAlarms");
    add("btnDestinations", "Dest.", "Dialout Destinations", IconOf(Icon::Phone), "miDestinations");
    add("btnDatalog", "Datalog", "Histview Setup", IconOf(Icon::Table), "miDatalog");
    btnReporting = add("btnReporting", "Report", "Reporting", IconOf(Icon::Report), "miReporting");
    add("btnLCD", "LCD", "Display Include List", IconOf(Icon::Screen), "miLCD");
    add("btnVoice", "Voice", "Voice Setup", IconOf(Icon::Sound), "miVoice");
    add("btnControl", "Control", "Start/Stop Program", IconOf(Icon::Run), "miControl");
    add("btnVariables", "Vars", "Ladder and C Variables", IconOf(Icon::Code), "miVariables");
    add("btnPID", "PID", "PID Programming", IconOf(Icon::Chart), "miPID");
    add("btnGasFlow", "Flow", "Gas Flow", IconOf(Icon::Refresh), "miGasFlow")->hide();
    row->addStretch();
    add("btnDisconnect", "Disconnect", "Disconnect", IconOf(Icon::Disconnect), "miClose");
    return bar;
}

void TfrmTelvoMain::BuildModulesBar()
{
    pnlModules = Named<QWidget>("pnlModules");
    auto* row = new QHBoxLayout(pnlModules);
    row->setContentsMargins(6, 0, 6, 6);
    row->setSpacing(2);
    for (int module = 1; ModuleSlot & slot : FModules) {
        slot.button = Named<QToolButton>(QString("btnModule%1").arg(module));
        slot.button->setText(QString::number(module++));
        slot.button->setFixedSize(ModuleButtonSize);
        slot.button->setIconSize(ModuleIconSize);
        slot.button->setEnabled(false);
        connect(slot.button, &QToolButton::clicked, slot.item, &QAction::trigger);
        row->addWidget(slot.button);
    }
    row->addStretch();
}

void TfrmTelvoMain::ShowModules()
{
    if (FUnit->Map().CurrentModuleTypes() != FUnit->Modules())
        FUnit->ReadModuleTypes();
    bool anyKnown = false;
    for (const int module : reg::Modules.Elements()) {
        const int type = FUnit->Modules()[module - 1];
        if (std::exchange(FModules[module - 1].type, type) != type) {
            QueueModuleReads(FUnit->Map(), module);
            ShowModule(module);
        }
        anyKnown = anyKnown || FindModuleKind(type);
    }
    pnlModules->setVisible(anyKnown);
    ArrangePanels();
}

void TfrmTelvoMain::ShowModule(int module)
{
    const auto& [item, button, type] = FModules[module - 1];
    const ModuleKind* kind = FindModuleKind(type);
    item->setText(QString("%1: %2").arg(module).arg(ModuleTypeName(type)));
    item->setVisible(kind);
    item->setEnabled(kind);
    button->setEnabled(kind);
    button->setText(kind ? QString() : QString::number(module));
    button->setIcon(kind && kind->picture ? DrawIcon(kind->picture) : QIcon());
    button->setToolTip(kind ? QString("Module %1: %2").arg(module).arg(kind->longName) : QString());
}

} // namespace telvo::manager
