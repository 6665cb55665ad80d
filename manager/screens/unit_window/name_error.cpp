#include "manager/screens/unit_window/name_error.h"
#include "platform/ui/desktop.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"

#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace telvo::manager {
namespace {

constexpr auto Invitation = "Type New Name Here";

QRadioButton* Choice(const QString& name, QString caption)
{
    return Named<QRadioButton>(name, caption.replace("&", "&&"));
}

} // namespace

TfrmTelvoNameChange::TfrmTelvoNameChange(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoNameChange", {}),
      rdoDatabase(Choice("rdoDatabase", "Use Name in Database: " + Unit().Name())),
      rdoUnit(Choice("rdoUnit", "Use Name in Unit: " + Map()[reg::UnitName].AsString())),
      rdoOther(Choice("rdoOther", "Other:")),
      txtName(EditBox("txtName", Map()[reg::UnitName].Length()))
{
    setWindowTitle("Telvo 7000 Unit Name Error");
    StayAboveOwnWindows(*this);
    OpenOverTheOperatorsWindow(*this);
    auto* other = new QHBoxLayout;
    other->addWidget(rdoOther);
    other->addWidget(txtName);
    auto* column = new QVBoxLayout(this);
    column->addWidget(rdoDatabase);
    column->addWidget(rdoUnit);
    column->addLayout(other);
    column->addLayout(ButtonRow());
    setMinimumWidth(340);

    rdoDatabase->setChecked(true);
    txtName->setText(Invitation);
    txtName->setEnabled(false);
    txtName->installEventFilter(this);
    connect(rdoOther, &QRadioButton::toggled, txtName, &QWidget::setEnabled);
}

bool TfrmTelvoNameChange::CloseQuery(int result)
{
    if (result != Accepted)
        return true;
    if (rdoUnit->isChecked()) {
        PostTo(Unit().UnitWindow(), {WM_UNIT_RENAME});
        return true;
    }
    if (rdoOther->isChecked())
        Unit().Entry()->SetName(txtName->text());
    Map()[reg::UnitName].SetString(Unit().Name());
    return true;
}

bool TfrmTelvoNameChange::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtName && event->type() == QEvent::FocusIn && txtName->text() == Invitation)
        txtName->clear();
    return TUnitScreen::eventFilter(watched, event);
}

} // namespace telvo::manager
