#include "manager/screens/system/password_dialog.h"

#include "manager/base/windows/controls.h"
#include "platform/ui/modal.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace telvo::manager {

TfrmTelvoPassword::TfrmTelvoPassword(TOnlineUnit& unit, int user, QWidget* parent)
    : TAccountDialog(unit, "frmTelvoPassword", "Change Password", parent),
      FUser(user),
      txtOld(PasswordBox("txtOld")),
      txtNew(PasswordBox("txtNew")),
      txtRetype(PasswordBox("txtRetype"))
{
    for (QLineEdit* box : {txtOld, txtNew, txtRetype})
        box->setMaxLength(24);
    QDialogButtonBox* buttons = OkCancelButtons(*this);
    setLayout(FormOf(
        {{"&Old Password:", txtOld}, {"&New Password:", txtNew}, {"&Retype Password:", txtRetype}, {{}, buttons}}));
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
}

void TfrmTelvoPassword::ChangePassword(TOnlineUnit& unit, QWidget* parent)
{
    const int user = unit.FindUser(unit.Map()[reg::CurrentUsername].AsString());
    if (user < 0)
        return Refuse("Cannot change password for this user.");
    TModal<TfrmTelvoPassword>(unit, user, parent).Run();
}

void TfrmTelvoPassword::accept()
{
    TRegClass& stored = FUnit->Map()[reg::UserPassword(FUser)];
    const QString password = StoredUserText(txtNew->text());
    if (StoredUserText(txtOld->text()) != stored.AsString())
        return Refuse("Incorrect Password.", {txtOld, txtNew, txtRetype});
    if (password != StoredUserText(txtRetype->text()))
        return Refuse("New Passwords do not match, try again.", {txtNew, txtRetype});
    if (password == stored.AsString())
        return Refuse("New and Old passwords are the same.", {txtNew, txtRetype});
    stored.SetString(password);
    QDialog::accept();
}

} // namespace telvo::manager
