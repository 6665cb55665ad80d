#include "manager/shell/windows/new_unit_dialog.h"

#include "manager/base/core/message_box.h"
#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/shell/windows/port_kind.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace telvo::manager {

namespace {
constexpr int LongestText = 32;
constexpr int HighestSlaveId = 247;
constexpr int NoPort = -1;
} // namespace

TfrmNewUnit::TfrmNewUnit(QWidget* parent)
    : QDialog(parent),
      FDescription(Named<QLineEdit>("txtDescription")),
      FPhone(Named<QLineEdit>("txtPhone")),
      FSlaveId(SpinBox("spnSlaveID", 1, HighestSlaveId))
{
    setObjectName("frmNewUnit");
    FDescription->setMaxLength(LongestText);
    FDescription->setMinimumWidth(LongestText * fontMetrics().averageCharWidth());
    FPhone->setMaxLength(LongestText);

    for (int index = 0; index < PortCount; ++index)
        FPorts.addButton(Named<QRadioButton>(QString("rbComm%1").arg(index + 1)), index);
    FPorts.addButton(Named<QRadioButton>("rbAnyModem", "Any Phone Modem"), AnyModemPort);
    auto* ports = new QGroupBox("Select Comm Port");
    auto* choices = new QVBoxLayout(ports);
    for (QAbstractButton* button : FPorts.buttons())
        choices->addWidget(button);

    setLayout(FormOf({{"Unit Description:", FDescription},
                      {"Phone Number:", FPhone},
                      {"Slave ID:", FSlaveId},
                      {{}, ports},
                      {{}, OkCancelButtons(*this)}}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmNewUnit::ClearFields()
{
    SetDetails({.portNum = NoPort, .slaveId = 1});
}

void TfrmNewUnit::SetDetails(const UnitDetails& details)
{
    FDescription->setText(details.description);
    FPhone->setText(details.phoneNum);
    FSlaveId->setValue(details.slaveId);
    SetPort(details.portNum);
}

UnitDetails TfrmNewUnit::Details() const
{
    return {FDescription->text(), FPhone->text(), SelectedPort(), FSlaveId->value()};
}

int TfrmNewUnit::SelectedPort() const
{
    return IsPortIndex(FPorts.checkedId()) ? FPorts.checkedId() : AnyModemPort;
}

void TfrmNewUnit::SetPort(int port)
{
    // An exclusive group would keep its last choice.
    FPorts.setExclusive(false);
    for (QAbstractButton* button : FPorts.buttons())
        button->setChecked(FPorts.id(button) == port);
    FPorts.setExclusive(true);
}

void TfrmNewUnit::showEvent(QShowEvent* event)
{
    for (const TPortSettings& port : Settings().ports)
        FPorts.button(port.portIndex)->setText(QString("Comm %1: ").arg(port.PortNumber()) + PortKind(port, "Local"));
    FDescription->setFocus();
    QDialog::showEvent(event);
}

void TfrmNewUnit::accept()
{
    if (FPorts.checkedButton())
        QDialog::accept();
    else
        TimedMessageBox("Please Select a Comm Port.", NoTimeout, BoxButton::Ok, BoxType::Error);
}

} // namespace telvo::manager
