#pragma once

#include "manager/screens/system/account_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace telvo::manager {

/// "User Accounts": a unit's accounts, and the switch of its access security.
class TfrmTelvoUsers : public TAccountDialog {
    Q_OBJECT

public:
    TfrmTelvoUsers(TOnlineUnit& unit, QWidget* parent);

    /// However the operator closes it, the switch is written; but never on without an administrator.
    void done(int result) override;

private:
    int SelectedUser() const;
    void FillList();
    void ShowDetails();
    void EditUser();
    void DeleteUser();

    QListWidget* lstUsers;
    QLabel* lblUsed;
    QLabel* lblUsername;
    QLabel* lblLevel;
    QLabel* lblLastLogin;
    QLabel* lblLogins;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QGroupBox* grpUser;
    QCheckBox* chkSecurity;
};

} // namespace telvo::manager
