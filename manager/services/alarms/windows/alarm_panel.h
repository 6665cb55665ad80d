#pragma once

#include "manager/services/alarms/core/current_alarms.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace telvo::manager {

/// One current alarm, in the colours of its state.
class TfrmAlarmView : public QFrame {
    Q_OBJECT

public:
    explicit TfrmAlarmView(TCurrentAlarms& alarms);

    void ShowAlarm(const CurrentAlarm& alarm);

private:
    POnlineUnit FUnit;
    int FNumber = 0;
    QLabel* lblUnit;
    QLabel* lblAlarm;
    QLabel* lblState;
    QLabel* lblStatus;
    QPushButton* btnAck;
};

} // namespace telvo::manager
