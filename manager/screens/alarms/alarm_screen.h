#pragma once

#include "manager/screens/frame/screen.h"
#include "manager/screens/points/point_field.h"

class QListWidget;

namespace telvo::manager {

/// One alarm at a time: its state, its set-up, and whom it calls.
class TfrmTelvoAlarm : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoAlarm(const ScreenContext& context);

    void ShowAlarmAt(int alarm) { SetRecord(alarm); }

protected:
    void ShowAll() override;

private:
    QWidget* BuildStatusPage();
    QWidget* BuildSetupPage();
    QWidget* BuildNotificationPage();
    QWidget* BuildDuration(const QString& name, reg::Family seconds);
    QWidget* BuildVoice();

    void ShowState(int state);
    void ShowSource(const TUAF* point, std::int32_t code);
    void ShowValue(const TUAF* point);
    void ShowLimits();
    void ShowPhrase(int phrase);
    void ShowDestinations();
    void WriteCallList();
    void CheckAll(bool checked);
    void Acknowledge();

    QLabel* lblNum;
    QLabel* lblUAF;
    QLabel* lblState;
    QLabel* lblSourceCaption;
    QLabel* lblDescription;
    QLabel* lblValueCaption;
    QLabel* lblValue;
    QLabel* lblUnits;
    QLabel* lblInvalidLimit;
    QPushButton* btnAck;
    QComboBox* cboType;
    QLineEdit* txtHigh;
    QLineEdit* txtLow;
    QCheckBox* chkVoice;
    QSpinBox* txtVoice;
    QListWidget* lstDestinations;
    TBinding* FCallList = nullptr;
    TPointWatch FValue;
};

} // namespace telvo::manager
