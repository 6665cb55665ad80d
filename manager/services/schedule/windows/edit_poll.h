#pragma once

#include "manager/services/schedule/core/poll.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace telvo::manager {

/// The time that makes a poll run at the next scan.
DateTime DueNow();

class TfrmEditPoll : public QDialog {
    Q_OBJECT

public:
    /// A poll without a number is a new one, and one without a time is offered the next whole hour.
    TfrmEditPoll(const Poll& poll, QWidget* parent);

    Poll Edited() const;

    void accept() override { Accept(true); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* BuildActions();
    void Setup();
    void ShowInterval();
    void PollNow();
    void Accept(bool checkTime);
    /// False, and the operator has been told why, for a poll that is not to be taken.
    bool Check(bool checkTime);

    const Poll FPoll;
    bool FPasswordIsHidden = false;
    QComboBox* cboUnit;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QComboBox* cboInterval;
    QSpinBox* spnDays;
    QSpinBox* spnHours;
    QSpinBox* spnMinutes;
    QLineEdit* txtUsername;
    QLineEdit* txtPassword;
    std::vector<std::pair<QCheckBox*, bool PollActions::*>> FActions;
};

} // namespace telvo::manager
