#pragma once

#include "manager/link/session/logon.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>

#include <array>

namespace telvo::manager {

/// "Unit Logon". It has no parent, which could take it along in the middle of a logon.
class TfrmEnterPassword : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEnterPassword(TLogon& logon);

    /// Makes it ready for input; `fill` enters the unit's last user.
    void PrepareLogin(bool fill);
    /// Shows itself for one logon without input.
    bool Login(const QString& userName, const QString& password);

    /// While a logon runs, only cancels that.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeLoginBox();
    QWidget* MakeStatusBox();
    bool WhileShowingStatus(const std::function<bool()>& logOn);
    void btnOKClick();
    void txtUsernameChange();
    void txtPWChange();

    TLogon& FLogon;
    QStackedWidget* FBoxes = new QStackedWidget;
    QLineEdit* txtUsername = new QLineEdit;
    QLineEdit* txtPW = new QLineEdit;
    QCheckBox* chkRemember = new QCheckBox("Remember My Password:");
    std::array<QLabel*, 3> FStatusLines{};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QSet<QObject*> FClicked;
    bool FLoggingIn = false;
    bool FPrefilled = false;
};

} // namespace telvo::manager
