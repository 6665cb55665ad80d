#pragma once

#include "manager/screens/system/account_dialog.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace telvo::manager {

/// "Edit Information for User n". Nothing is written before OK.
class TfrmEditUser : public TAccountDialog {
    Q_OBJECT

public:
    TfrmEditUser(TOnlineUnit& unit, int user, QWidget* parent);

    void accept() override;

private:
    QPushButton* ResetButton(const QString& name, const QString& caption, std::function<void()> reset);
    void ShowHistory();
    void SetModified(bool modified);

    const int FUser;
    UserRecord FRecord;
    QLineEdit* txtUsername;
    QLineEdit* txtPassword;
    QLineEdit* txtRetype;
    QComboBox* cboLevel;
    QLabel* lblLastLogin;
    QLabel* lblLogins;
    QLabel* lblSaved;
    QLabel* lblModified;
    QPushButton* btnResetLastLogin;
    QPushButton* btnResetLogins;
    QPushButton* btnResetSaved;
    QPushButton* btnOK = nullptr;
};

} // namespace telvo::manager
