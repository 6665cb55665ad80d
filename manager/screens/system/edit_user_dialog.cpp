#include "manager/screens/system/edit_user_dialog.h"

#include "manager/base/windows/controls.h"
#include "manager/link/registers/value_texts.h"
#include "manager/screens/frame/fields.h"
#include "platform/ui/desktop.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

namespace telvo::manager {

TfrmEditUser::TfrmEditUser(TOnlineUnit& unit, int user, QWidget* parent)
    : TAccountDialog(unit, "frmEditUser", QString("Edit Information for User %1").arg(user), parent),
      FUser(user),
      FRecord(ReadUser(unit.Map(), user)),
      txtUsername(Named<QLineEdit>("txtUsername")),
      txtPassword(PasswordBox("txtPassword")),
      txtRetype(PasswordBox("txtRetype")),
      cboLevel(ComboBox("cboLevel", AccessLevelTexts())),
      lblLastLogin(ValueLabel("lblLastLogin")),
      lblLogins(ValueLabel("lblLogins")),
      lblSaved(ValueLabel("lblSaved")),
      lblModified(WarningLabel("lblModified", "Modified")),
      btnResetLastLogin(ResetButton("btnResetLastLogin", "Reset Last Login", [this] { FRecord.lastLogin = 0; })),
      btnResetLogins(ResetButton("btnResetLogins", "Reset Login Counter", [this] { FRecord.loginCount = 0; })),
      btnResetSaved(ResetButton("btnResetSaved", "Reset", [this] { FRecord.savePassword = false; }))
{
    QDialogButtonBox* buttons = OkCancelButtons(*this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    setLayout(FormOf({{"&Username:", txtUsername},
                      {"&Password:", txtPassword},
                      {"&Retype Password:", txtRetype},
                      {"&Access Level:", cboLevel},
                      {"Last Login:", Packed({lblLastLogin, btnResetLastLogin})},
                      {"Logins:", Packed({lblLogins, btnResetLogins})},
                      {"Saved Password:", Packed({lblSaved, btnResetSaved})},
                      {{}, SideBySide({lblModified, buttons})}}));
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    setMinimumWidth(360);

    const bool isLevelValid = FRecord.level <= AdministratorLevel;
    txtUsername->setText(FRecord.name);
    txtPassword->setText(FRecord.password);
    txtRetype->setText(FRecord.password);
    cboLevel->setCurrentIndex(isLevelValid ? FRecord.level : 0);
    ShowHistory();
    SetModified(!isLevelValid);

    for (const QLineEdit* box : {txtUsername, txtPassword, txtRetype})
        connect(box, &QLineEdit::textChanged, this, [this] { SetModified(true); });
    connect(cboLevel, &QComboBox::currentIndexChanged, this, [this] { SetModified(true); });
}

QPushButton* TfrmEditUser::ResetButton(const QString& name, const QString& caption, std::function<void()> reset)
{
    return Button(name, caption, [this, reset = std::move(reset)] {
        reset();
        ShowHistory();
        SetModified(true);
    });
}

void TfrmEditUser::ShowHistory()
{
    lblLastLogin->setText(FRecord.LastLoginText());
    btnResetLastLogin->setVisible(FRecord.lastLogin != 0);
    lblLogins->setNum(FRecord.loginCount);
    btnResetLogins->setVisible(FRecord.loginCount != 0);
    lblSaved->setText(FRecord.savePassword ? "Yes" : "No");
    btnResetSaved->setVisible(FRecord.savePassword);
}

void TfrmEditUser::SetModified(bool modified)
{
    lblModified->setVisible(modified);
    btnOK->setEnabled(modified);
}

void TfrmEditUser::accept()
{
    if (const QString problem = UserNameProblem(FUnit->Map(), FUser, txtUsername->text()); !problem.isEmpty()) {
        txtUsername->setFocus();
        return Refuse(problem);
    }
    if (StoredUserText(txtPassword->text()) != StoredUserText(txtRetype->text()))
        return Refuse("Passwords do not match.", {txtPassword, txtRetype});

    FRecord.name = txtUsername->text();
    FRecord.password = txtPassword->text();
    FRecord.level = cboLevel->currentIndex();
    const TWaitCursor waiting;
    WriteUser(*FUnit, FUser, FRecord, AccountChange::Edited);
    QDialog::accept();
}

} // namespace telvo::manager
