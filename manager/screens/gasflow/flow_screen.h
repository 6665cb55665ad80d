#pragma once

#include "manager/screens/frame/screen.h"

#include "manager/screens/gasflow/calibration.h"
#include "manager/screens/points/point_field.h"

class QCheckBox;
class QTabBar;
class QTabWidget;

namespace telvo::manager {

/// The gas flow meter runs: their live totals, the settings common to all, and one run's meter, gas and inputs.
class TfrmTelvoFlow : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoFlow(const ScreenContext& context);

protected:
    void AttachUnit() override;

private:
    QWidget* BuildStatus();
    QWidget* BuildGeneral();
    QWidget* BuildChannel();
    QWidget* BuildMeter();
    QWidget* BuildGas();
    QWidget* BuildInputs();
    QLineEdit* FloatEdit(const QString& name, RegisterRef target, int decimals = 4, int significant = 7);
    QLabel* TotalLabel(const QString& name, reg::Family target, const QString& unit);
    QLabel* SuffixedLabel(const QString& name, RegisterRef target, const QString& suffix);
    void ChooseRun(int run);
    void ShowRun(int run);
    void PageChanged(int page);
    void ShowLiveInputs();
    void ApplyMeterType(int type);
    void UpdateTestButtons();
    RunInputs Inputs() const;
    void WriteFailsafe();

    QTabBar* tabRun;
    QTabWidget* pgFlow;
    QCheckBox* chkFailsafe;
    QPushButton* btnCalibrate;
    QPushButton* btnPlate;
    struct Input {
        TPointField* field;
        QLineEdit* edit;
        QLabel* live;
        QLineEdit* failsafe;
    };
    std::vector<Input> FInputs;
    TPointField* FPulses = nullptr;
    std::vector<QWidget*> FOrificeFields;
    std::vector<QWidget*> FDisplacementFields;
    TScreenSlot FCalibration;
    TScreenSlot FPlate;
};

} // namespace telvo::manager
