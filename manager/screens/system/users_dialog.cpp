#include "manager/screens/system/users_dialog.h"

#include "manager/base/windows/controls.h"
#include "manager/link/registers/value_texts.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/system/edit_user_dialog.h"
#include "platform/core/bytes.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace telvo::manager {

TfrmTelvoUsers::TfrmTelvoUsers(TOnlineUnit& unit, QWidget* parent)
    : TAccountDialog(unit, "frmTelvoUsers", "User Accounts", parent),
      lstUsers(Named<QListWidget>("lstUsers")),
      lblUsed(ValueLabel("lblUsed")),
      lblUsername(ValueLabel("lblUsername")),
      lblLevel(ValueLabel("lblLevel")),
      lblLastLogin(ValueLabel("lblLastLogin")),
      lblLogins(ValueLabel("lblLogins")),
      btnEdit(Button("btnEdit", "Edit ...", [this] { EditUser(); })),
      btnDelete(Button("btnDelete", "Delete", [this] { DeleteUser(); })),
      grpUser(FormGroup("Information for User:", {{"Username:", lblUsername},
                                                  {"Access Level:", lblLevel},
                                                  {"Last Login:", lblLastLogin},
                                                  {"Logins:", lblLogins},
                                                  {{}, Packed({btnEdit, btnDelete})}})),
      chkSecurity(CheckBox("chkSecurity", "Telvo 7000 Uses Access Security:"))
{
    QPushButton* btnPrint = Named<QPushButton>("btnPrint", IconOf(Icon::Print), "Print");
    btnPrint->setToolTip("Print User Account Summary");
    btnPrint->setEnabled(false);
    grpUser->setMinimumWidth(280);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lstUsers, 0, 0, 2, 1);
    grid->addWidget(grpUser, 0, 1);
    grid->addWidget(chkSecurity, 1, 1);
    grid->addWidget(lblUsed, 2, 0);
    QPushButton* btnOK = Button("btnOK", "OK", [this] { accept(); });
    // The Print button that stands first is never enabled, and Return must close the window.
    btnOK->setDefault(true);
    grid->addWidget(SideBySide({btnPrint, btnOK}), 2, 1, Qt::AlignRight);

    for ([[maybe_unused]] const int user : reg::Users.Elements())
        lstUsers->addItem(QString());
    FillList();
    chkSecurity->setChecked(LatestInteger(unit.Map()[reg::PasswordsEnabled]) != 0);
    connect(lstUsers, &QListWidget::itemSelectionChanged, this, &TfrmTelvoUsers::ShowDetails);
}

void TfrmTelvoUsers::done(int result)
{
    if (TApplication::IsTerminating())
        return QDialog::done(result);
    const auto isAdministrator = [](const UserRecord& user) { return LowByte(user.level) == AdministratorLevel; };
    if (chkSecurity->isChecked() && std::ranges::none_of(ReadUsers(FUnit->Map()), isAdministrator)) {
        FillList();
        return Refuse("If you are enabling unit security, you must setup at least one Administrator account");
    }
    if (TRegClass& enabled = FUnit->Map()[reg::PasswordsEnabled];
        (LatestInteger(enabled) != 0) != chkSecurity->isChecked())
        enabled.SetBoolean(chkSecurity->isChecked());
    QDialog::done(Accepted);
}

int TfrmTelvoUsers::SelectedUser() const
{
    return lstUsers->row(lstUsers->selectedItems().value(0));
}

void TfrmTelvoUsers::FillList()
{
    const std::vector<UserRecord> users = ReadUsers(FUnit->Map());
    for (const int user : reg::Users.Elements())
        lstUsers->item(user)->setText(QString::number(user) + ": " + users[user].ShownName());
    lblUsed->setText(
        QString("%1 of %2 used.").arg(std::ranges::count_if(users, &UserRecord::IsInUse)).arg(users.size()));
    ShowDetails();
}

void TfrmTelvoUsers::ShowDetails()
{
    const int user = SelectedUser();
    const bool selected = user >= 0;
    UserRecord record = selected ? ReadUser(FUnit->Map(), user) : UserRecord{.level = -1};
    lblLevel->setText(AccessLevelTexts().value(record.level, "Unknown"));
    if (record.level > AdministratorLevel)
        record.level = 0;
    grpUser->setTitle(selected ? QString("Information for User %1:").arg(user) : "Information for User:");
    lblUsername->setText(selected ? record.ShownName() : "No User Selected");
    lblLastLogin->setText(selected ? record.LastLoginText() : "?");
    lblLogins->setText(selected ? QString::number(record.loginCount) : "?");
    btnEdit->setEnabled(selected);
    btnDelete->setEnabled(selected && record.IsInUse());
}

void TfrmTelvoUsers::EditUser()
{
    if (TModal<TfrmEditUser>(*FUnit, SelectedUser(), this).Run())
        FillList();
}

void TfrmTelvoUsers::DeleteUser()
{
    const int user = SelectedUser();
    if (user < 0)
        return Refuse("Invalid User ID");
    if (!Confirm(this, QString("Are you sure you want to delete user %1, %2?").arg(user).arg(lblUsername->text())))
        return;
    const TWaitCursor waiting;
    WriteUser(*FUnit, user, {}, AccountChange::Deleted);
    FillList();
}

} // namespace telvo::manager
