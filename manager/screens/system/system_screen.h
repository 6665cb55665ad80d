#pragma once

#include "manager/screens/frame/screen.h"

class QDateEdit;
class QTimeEdit;

namespace telvo::manager {

/// A unit's dialling, clock, identity and codes, and who is logged in on it.
class TfrmTelvoSystem : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoSystem(const ScreenContext& context);

protected:
    void AttachUnit() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildDialout();
    QWidget* BuildReception();
    QWidget* BuildClock();
    QWidget* BuildIdentity();
    QWidget* BuildCodes();
    QWidget* BuildCurrentUser();
    QSpinBox* BoundSpin(const QString& name, int index, int lowest, int highest, const QString& suffix = {});

    void WriteClock(DateTime time);
    DateTime PickedTime() const;
    void SetSlaveAddress();
    void ShowCurrentUser();
    void ShowUserName(const QString& text, const QColor& colour);
    int LoggedInUser() const;
    void RememberPassword(bool remember);

    QDateEdit* dtDate;
    QTimeEdit* dtTime;
    QSpinBox* spinSlaveID;
    QPushButton* btnSetID;
    QLabel* lblCurrentUser;
    QLabel* lblOnSince;
    QLabel* lblAccessLevel;
    QLabel* lblLogins;
    QCheckBox* chkSave;
    QPushButton* btnPassword;
    TBinding* FClock = nullptr;
    TScreenSlot FAdvanced;
};

} // namespace telvo::manager
