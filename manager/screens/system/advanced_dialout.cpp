#include "manager/screens/system/advanced_dialout.h"

#include "manager/base/core/settings.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace telvo::manager {

namespace {
// The first firmware that knows the dialing priority.
constexpr float PriorityCommVersion = 3.56F;
constexpr float PriorityControlVersion = 2.12F;
} // namespace

TfrmTelvoAdvDialout::TfrmTelvoAdvDialout(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoAdvDialout", "AdvancedDialout"),
      chkPCDialout(CheckBox("chkPCDialout", "PC Handles all Alarm Dialout Functions")),
      chkPriority(CheckBox("chkPriority", "Log Off and Dial Alarm Destinations Immediately")),
      lblPriority(ValueLabel("lblPriority", "This will cause the unit to disconnect any PC\n"
                                            "connections so it can make alarm phone calls.")),
      rdoEmailDefault(Named<QRadioButton>("rdoEmailDefault", "Dials Default Phone Number")),
      rdoEmailCustom(Named<QRadioButton>("rdoEmailCustom", "Custom Phone Number:")),
      txtPhoneNum(EditBox("txtPhoneNum", 16))
{
    auto* pcNote = new QLabel("When enabled, all Alarm Dialouts will be made by the PC.\n"
                              "To function properly, this unit must be online at all times.\n\n"
                              "(Voice Modem and Sound Card required for Voice\n"
                              "Destinations; Intended for Radio Networks)");
    QFormLayout* email = FormOf({{{}, rdoEmailDefault}});
    email->addRow(rdoEmailCustom, txtPhoneNum);
    auto* emailGroup = new QGroupBox("Email Delivery Settings");
    emailGroup->setLayout(email);

    auto* column = new QVBoxLayout(this);
    column->addWidget(FormGroup("PC Dialout", {{{}, chkPCDialout}, {{}, pcNote}}));
    column->addWidget(FormGroup("Alarm Dialing Priority", {{{}, chkPriority}, {{}, lblPriority}}));
    column->addWidget(emailGroup);
    column->addLayout(ButtonRow());

    BindEmailNumber();
    Bind(chkPCDialout, reg::PcAlarmDialout).Needs(Access::Administrator).Then([this] {
        ApplyEnablingRule();
        // Only a reading reaches the other windows that show it.
        if (!IsFilling())
            QueueReads({reg::PcAlarmDialout});
    });
    const auto writePriority = [this](TRegClass& item) {
        if (HasDialingPriority())
            item.SetBoolean(chkPriority->isChecked());
    };
    Watch(reg::AlarmDialingPriority, [this](const TRegClass& item) { chkPriority->setChecked(item.AsBoolean()); })
        .EditedBy(chkPriority, writePriority)
        .Needs(Access::Administrator);
}

void TfrmTelvoAdvDialout::BindEmailNumber()
{
    const QString standard = Settings().options.emailDeliveryNumber;
    const auto show = [this, standard](const TRegClass& item) {
        const bool custom = item.AsString() != standard;
        (custom ? rdoEmailCustom : rdoEmailDefault)->setChecked(true);
        SetControlText(txtPhoneNum, custom ? item.AsString() : QString());
    };
    const auto write = [this, standard](TRegClass& item) {
        item.SetString(rdoEmailCustom->isChecked() ? txtPhoneNum->text() : standard);
    };
    Watch(reg::EmailPhoneNumber, show)
        .EditedBy(rdoEmailDefault, write)
        .EditedBy(rdoEmailCustom, write)
        .EditedBy(txtPhoneNum, write)
        .Needs(Access::Administrator)
        .Then([this] { txtPhoneNum->setEnabled(rdoEmailCustom->isEnabled() && rdoEmailCustom->isChecked()); });
}

void TfrmTelvoAdvDialout::ApplyEnablingRule()
{
    const bool unitDials = !chkPCDialout->isChecked();
    if (!unitDials || !HasDialingPriority())
        chkPriority->setChecked(false);
    for (QWidget* control : std::initializer_list<QWidget*>{chkPriority, lblPriority, rdoEmailDefault, rdoEmailCustom})
        control->setEnabled(unitDials);
    txtPhoneNum->setEnabled(unitDials && rdoEmailCustom->isChecked());
}

bool TfrmTelvoAdvDialout::HasDialingPriority() const
{
    return Unit().CheckFirmware(PriorityCommVersion, PriorityControlVersion);
}

} // namespace telvo::manager
