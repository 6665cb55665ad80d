#include "manager/screens/programs/control_screen.h"
#include "platform/ui/desktop.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/services/ctools/windows/c_start.h"
#include "platform/core/number_text.h"

#include <QCheckBox>
#include <QPushButton>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds PollInterval{1};
constexpr QColor Green{0, 128, 0};
constexpr QColor Red{255, 0, 0};
constexpr QColor Black{0, 0, 0};

// The first firmware that has "Control Switch Function".
constexpr float SwitchFunctionComm = 3.56F;
constexpr float SwitchFunctionControl = 2.12F;

QString TruthText(int value)
{
    return value != 0 ? "True" : "False";
}

QString ChoiceText(int value, const QStringList& texts)
{
    return texts.value(value, QString("Error (%1)").arg(value));
}

} // namespace

TfrmTelvoControl::TfrmTelvoControl(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoControl", "Control"),
      lblIncludesC(ValueLabel("lblIncludesC", "(Includes C Run Time)"))
{
    KeepRoom(lblIncludesC);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SideBySide({LadderGroup(), CGroup()}));
    layout->addWidget(SwitchGroup());
    layout->addLayout(ButtonRow());
}

QGroupBox* TfrmTelvoControl::LadderGroup()
{
    const auto command = [this](const QString& name, const QString& caption, int enable) {
        return Command(name, caption, Access::Programming,
                       [this, enable] { Map()[reg::LadderEnable].SetInteger(enable); });
    };
    QPushButton* btnStart = command("btnLadderStart", "Start", 1);
    return FormGroup("Ladder Program", {{"Program Valid:", Validity("lblLadderValid", reg::LadderValid, btnStart)},
                                        {"Enabled:", Enabled("lblLadderEnabled", reg::LadderEnable)},
                                        {"Status:", RunStatus("lblLadderStatus", reg::LadderRunStopStatus)},
                                        {"Duration:", Hundredths("lblLadderDuration", reg::LadderAvgDuration)},
                                        {"Scan Time:", Hundredths("lblLadderScanTime", reg::LadderAvgScanTime)},
                                        {"", lblIncludesC},
                                        {"", SideBySide({btnStart, command("btnLadderStop", "Stop", 0)})}});
}

QGroupBox* TfrmTelvoControl::CGroup()
{
    QPushButton* btnControl =
        Command("btnCControl", " Start/Stop/Test  ...", Access::Programming, [this] { ControlCProgram(); });
    QLabel* lblRate = Live("lblCReloadRate", reg::CProgramReloadRate,
                           [](QLabel& label, int value) { label.setText(QString("%1 seconds").arg(value)); });
    QLabel* lblMode = Live("lblCMode", reg::CProgramMode, [this, lblRate](QLabel& label, int mode) {
        label.setText(ChoiceText(mode, {"Asynchronous", "Synchronous"}));
        if (mode == 0 || mode == 1) {
            SetFieldEnabled(lblRate, mode == 0);
            lblIncludesC->setVisible(mode == 1);
        }
    });
    return FormGroup("C Program", {{"Program Valid:", Validity("lblCValid", reg::CProgramValid, btnControl)},
                                   {"Enabled:", Enabled("lblCEnabled", reg::CProgramEnable)},
                                   {"Status:", RunStatus("lblCStatus", reg::CProgramRunStopStatus)},
                                   {"Duration:", Hundredths("lblCDuration", reg::CProgramAvgDuration)},
                                   {"Mode:", lblMode},
                                   {"Reload Rate:", lblRate},
                                   {"", btnControl}});
}

QGroupBox* TfrmTelvoControl::SwitchGroup()
{
    QLabel* lblSwitch = Live("lblSwitch", reg::ControlSwitchPosition, [](QLabel& label, int position) {
        label.setText(position != 0 ? "Control switch is Enabled" : "Control switch is Disabled");
        SetTextColour(&label, position != 0 ? Black : Red);
    });
    QCheckBox* box = CheckBox("chkOutputsOff", "All Outputs switched OFF when control switch is disabled");
    TBinding& binding =
        Watch(reg::ControlSwitchFunction, [box](const TRegClass& item) { box->setChecked(item.AsBoolean()); });
    if (Unit().CheckFirmware(SwitchFunctionComm, SwitchFunctionControl))
        binding.EditedBy(box, [box](TRegClass& item) { item.SetBoolean(box->isChecked()); }).Needs(Access::StatusOnly);
    else
        box->setEnabled(false);
    return FormGroup("Control Switch", {{"", lblSwitch}, {"", box}});
}

QLabel* TfrmTelvoControl::Live(const QString& name, int index, std::function<void(QLabel&, int)> show)
{
    QLabel* label = ValueLabel(name);
    Watch(index, [label, show = std::move(show)](const TRegClass& item) {
        show(*label, item.AsInteger());
    }).PolledEvery(PollInterval);
    return label;
}

QLabel* TfrmTelvoControl::Enabled(const QString& name, int index)
{
    return Live(name, index, [](QLabel& label, int value) { label.setText(TruthText(value)); });
}

QLabel* TfrmTelvoControl::RunStatus(const QString& name, int index)
{
    return Live(name, index, [](QLabel& label, int status) {
        label.setText(ChoiceText(status, {"Stopped", "Running"}));
        SetTextColour(&label, status == 1 ? Green : Red);
    });
}

QLabel* TfrmTelvoControl::Hundredths(const QString& name, int index)
{
    return Live(name, index,
                [](QLabel& label, int value) { label.setText(FormatFixed(value / 100.0, 2) + " seconds"); });
}

QLabel* TfrmTelvoControl::Validity(const QString& name, int index, QPushButton* start)
{
    return Live(name, index, [this, start](QLabel& label, int valid) {
        label.setText(TruthText(valid));
        SetTextColour(&label, valid != 0 ? Green : Red);
        start->setEnabled(valid != 0 && Allows(Access::Programming));
    });
}

void TfrmTelvoControl::ControlCProgram()
{
    Polls().SetActive(false);
    auto* dialog = new TfrmCStart(Unit().shared_from_this(), this, KeepAlive());
    dialog->setWindowModality(Qt::ApplicationModal);
    StayAboveOwnWindows(*dialog);
    dialog->EnableOk();
    connect(dialog, &QDialog::finished, this, [this] {
        activateWindow();
        Polls().SetActive(!IsClosed());
    });
    dialog->AttachUnit();
}

} // namespace telvo::manager
