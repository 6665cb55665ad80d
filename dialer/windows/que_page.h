#pragma once

#include "dialer/engine/alarms.h"
#include "dialer/windows/diagnostic_page.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QSpinBox;

namespace telvo::dialer {

/// The queue's counts, and one alarm and one of its destinations in detail.
class TQuePage final : public TDiagnosticPage {
public:
    explicit TQuePage(TAlarms& engine);

    void Update() override;

private:
    QHBoxLayout* CreateAlarmControls();
    void ShowAlarm(const TQueEntry& entry);
    void ShowDestination(const TAlarmInfo& alarm);

    TAlarms& FEngine;
    TFieldList* const FCounts;
    TFieldList* const FCurrent;
    TFieldList* const FAlarm;
    TFieldList* const FDestination;
    QGroupBox* const grpAlarms;
    QGroupBox* const grpSelectedAlarm;
    QSpinBox* const udAlarmId;
    QCheckBox* const chkAutoAlarm;
    QSpinBox* const udDest;
    QCheckBox* const chkAutoDest;
};

} // namespace telvo::dialer
