#pragma once

#include "manager/screens/frame/screen.h"

class QLineEdit;
class QRadioButton;

namespace telvo::manager {

/// The value registers of a meter run's three transmitters; `reg::None` for one that names no data point.
struct RunInputs {
    int staticPressure = reg::None;
    int differentialPressure = reg::None;
    int temperature = reg::None;
};

/// Verifies or calibrates one transmitter of a meter run against a value that the technician measured. The run's
/// command word says which test runs; closing always ends it.
class TfrmTelvoCalib : public TUnitScreen {
    Q_OBJECT

public:
    TfrmTelvoCalib(const ScreenContext& context, int run, const RunInputs& inputs);

protected:
    void AttachUnit() override;
    void FormClose() override;

private:
    enum class Transmitter { None, Differential, Static, Temperature };

    struct Field {
        Transmitter transmitter;
        int valueRegister;
        QLineEdit* edit;
        QRadioButton* choice;
    };

    void Start(bool calibration);
    void Log();
    void Finish();
    void MeasuredEdited();
    void WriteMode(int lowByte);
    void WriteMeasured();
    bool Testing() const { return FUnderTest != Transmitter::None; }

    const int FRun;
    std::vector<Field> FFields;
    Transmitter FUnderTest = Transmitter::None;
    bool FCalibration = false;
    float FLastMeasured = 0;
    QLineEdit* txtMeasured;
    QLabel* lblMeasured;
    QPushButton* btnVerify;
    QPushButton* btnCalibrate;
    QPushButton* btnLog;
    QPushButton* btnClose;
};

/// Tells the unit that a meter run's orifice plate is being changed, for as long as it is open.
class TfrmTelvoPlate : public TUnitScreen {
    Q_OBJECT

public:
    TfrmTelvoPlate(const ScreenContext& context, int run);

protected:
    void AttachUnit() override;
    void FormClose() override;

private:
    const int FRun;
};

} // namespace telvo::manager
