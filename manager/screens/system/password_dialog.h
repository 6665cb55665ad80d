#pragma once

#include "manager/screens/system/account_dialog.h"

namespace telvo::manager {

/// "Change Password".
class TfrmTelvoPassword : public TAccountDialog {
    Q_OBJECT

public:
    TfrmTelvoPassword(TOnlineUnit& unit, int user, QWidget* parent);

    /// Shows it modally for the user who is logged in, if that one has an account.
    static void ChangePassword(TOnlineUnit& unit, QWidget* parent);
    void accept() override;

private:
    const int FUser;
    QLineEdit* txtOld;
    QLineEdit* txtNew;
    QLineEdit* txtRetype;
};

} // namespace telvo::manager
