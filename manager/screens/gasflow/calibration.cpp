#include "manager/screens/gasflow/calibration.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/gasflow/flow_texts.h"
#include "platform/core/number_text.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds ValuePeriod{750};

// The low byte of the command word: bits 0..3 choose the test, bits 4..7 ask for a log entry.
constexpr int NoTest = 0;
constexpr int ModeMask = 0x0F;
constexpr int LogVerification = 0x10;
constexpr int LogCalibration = 0x20;
constexpr int PlateChangeBegins = 0x40;
constexpr int PlateChangeEnds = 0x80;

QString LiveText(float value)
{
    return FormatFixed(value, 2, 10);
}

/// A watcher may look on, but tells the unit nothing.
void WriteCommand(const TUnitScreen& screen, int run, int lowByte)
{
    if (!screen.Allows(Access::Programming))
        return;
    TRegClass& command = screen.Map()[reg::RunMiscBitData(run)];
    command.SetInteger(CommandWord(LatestInteger(command), lowByte));
}

} // namespace

TfrmTelvoCalib::TfrmTelvoCalib(const ScreenContext& context, int run, const RunInputs& inputs)
    : TUnitScreen(context, "frmTelvoCalib", "Flow Calib"),
      FRun(run),
      txtMeasured(Named<QLineEdit>("txtMeasured")),
      lblMeasured(new QLabel("As measured")),
      btnVerify(Button("btnVerify", "Verify", [this] { Start(false); })),
      btnCalibrate(Button("btnCalibrate", "Calibrate", [this] { Start(true); })),
      btnLog(Button("btnLog", "Log", [this] { Log(); })),
      btnClose(Button("btnClose", "Close", [this] { Finish(); }))
{
    setWindowTitle("Telvo Gas Flow Calibration");
    FFields = {
        {Transmitter::Differential, inputs.differentialPressure, Named<QLineEdit>("txtDP"),
         Named<QRadioButton>("rdoDP", "Differential Pressure")},
        {Transmitter::Static, inputs.staticPressure, Named<QLineEdit>("txtSP"),
         Named<QRadioButton>("rdoSP", "Static Pressure")},
        {Transmitter::Temperature, inputs.temperature, Named<QLineEdit>("txtTMP"),
         Named<QRadioButton>("rdoTMP", "Temperature")},
    };
    FFields.front().choice->setChecked(true);

    auto* transmitters = new QGroupBox("Transmitter");
    auto* grid = new QGridLayout(transmitters);
    for (int row = 0; const Field& field : FFields) {
        field.edit->setReadOnly(true);
        grid->addWidget(field.choice, row, 0);
        grid->addWidget(field.edit, row++, 1);
        if (field.valueRegister == reg::None)
            continue;
        Polls().Add(field.valueRegister, ValuePeriod);
        Watch(field.valueRegister, [this, &field](const TRegClass& item) {
            if (FUnderTest != field.transmitter)
                field.edit->setText(LiveText(item.AsFloat()));
        });
    }
    Polls().Add(reg::RunRealValue(run), ValuePeriod);
    Watch(reg::RunRealValue(run), [this](const TRegClass& item) {
        for (const Field& field : FFields) {
            if (field.transmitter == FUnderTest)
                field.edit->setText(LiveText(item.AsFloat()));
        }
    });

    connect(txtMeasured, &QLineEdit::textEdited, this, &TfrmTelvoCalib::MeasuredEdited);
    for (QWidget* idle : std::initializer_list<QWidget*>{btnLog, lblMeasured, txtMeasured})
        idle->setEnabled(false);

    auto* column = new QVBoxLayout(this);
    column->addWidget(transmitters);
    column->addWidget(Packed({btnVerify, btnCalibrate}));
    column->addWidget(Packed({lblMeasured, txtMeasured, btnLog}));
    column->addWidget(Packed({btnClose}));
}

void TfrmTelvoCalib::AttachUnit()
{
    btnVerify->setEnabled(Allows(Access::Programming));
    btnCalibrate->setEnabled(Allows(Access::Programming));
    WriteMode(NoTest);
}

void TfrmTelvoCalib::Start(bool calibration)
{
    if (!Allows(Access::Programming))
        return;
    const auto chosen = std::ranges::find_if(FFields, [](const Field& field) { return field.choice->isChecked(); });
    if (chosen == FFields.end())
        return;
    for (QWidget* idle : std::initializer_list<QWidget*>{btnVerify, btnCalibrate})
        idle->setEnabled(false);
    for (const Field& field : FFields)
        field.choice->setEnabled(false);
    for (QWidget* busy : std::initializer_list<QWidget*>{btnLog, lblMeasured, txtMeasured})
        busy->setEnabled(true);
    btnClose->setText("Finish");
    FCalibration = calibration;
    FUnderTest = chosen->transmitter;
    static constexpr int Modes[] = {NoTest, 5, 3, 9};
    WriteMode(Modes[static_cast<int>(FUnderTest)]);
}

void TfrmTelvoCalib::MeasuredEdited()
{
    const QString text = txtMeasured->text();
    if (text.isEmpty()) {
        FLastMeasured = 0;
    } else if (const std::optional<float> value = ParseSingle(text)) {
        FLastMeasured = *value;
    } else {
        txtMeasured->setText(FormatGeneral(std::round(FLastMeasured * 1000.0) / 1000.0));
    }
    WriteMeasured();
}

void TfrmTelvoCalib::WriteMeasured()
{
    if (!Allows(Access::Programming))
        return;
    Map()[reg::RunMeasuredValue(FRun)].SetFloat(ParseSingle(txtMeasured->text()).value_or(0));
}

void TfrmTelvoCalib::Log()
{
    if (!Testing())
        return;
    WriteMeasured();
    const int mode = LatestInteger(Map()[reg::RunMiscBitData(FRun)]) & ModeMask;
    WriteMode(mode | (FCalibration ? LogCalibration : LogVerification));
    WriteMeasured();
}

void TfrmTelvoCalib::Finish()
{
    for (const Field& field : FFields)
        field.choice->setEnabled(true);
    WriteMode(NoTest);
    if (!Testing()) {
        Dismiss();
        return;
    }
    FUnderTest = Transmitter::None;
    btnVerify->setEnabled(Allows(Access::Programming));
    btnCalibrate->setEnabled(Allows(Access::Programming));
    for (QWidget* busy : std::initializer_list<QWidget*>{btnLog, lblMeasured, txtMeasured})
        busy->setEnabled(false);
    btnClose->setText("Close");
}

void TfrmTelvoCalib::FormClose()
{
    WriteMode(NoTest);
}

void TfrmTelvoCalib::WriteMode(int lowByte)
{
    WriteCommand(*this, FRun, lowByte);
}

TfrmTelvoPlate::TfrmTelvoPlate(const ScreenContext& context, int run)
    : TUnitScreen(context, "frmTelvoPlate", "Flow Plate"), FRun(run)
{
    setWindowTitle("Telvo Plate Change");
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("It is now safe to change the plate."));
    column->addWidget(Packed({Button("btnFinished", "Finished", [this] { Dismiss(); })}));
}

void TfrmTelvoPlate::AttachUnit()
{
    WriteCommand(*this, FRun, PlateChangeBegins);
}

void TfrmTelvoPlate::FormClose()
{
    WriteCommand(*this, FRun, PlateChangeEnds);
}

} // namespace telvo::manager
