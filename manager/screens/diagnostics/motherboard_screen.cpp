#include "manager/base/windows/controls.h"
#include "manager/screens/diagnostics/diagnostic_screens.h"
#include "platform/core/number_text.h"

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds ReadingPeriod{1};

QString SpeedText(const TRegClass& item)
{
    static const QStringList speeds{"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
    return speeds.value(item.AsInteger(), "Error");
}

QString TemperatureText(const TRegClass& item)
{
    const double celsius = item.AsFloat();
    return FormatFixed(celsius, 1, 5) + " deg C  (" + FormatFixed(celsius * 1.8 + 32, 1, 5) + " deg F)";
}

QString RevisionText(const TRegClass& item)
{
    return QChar('A' + (item.AsInteger() & 7));
}

} // namespace

TfrmTelvoMotherboard::TfrmTelvoMotherboard(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoMotherboard", "Motherboard")
{
    QLabel* lblTemp = ValueLabel("lblTemp");
    QLabel* lblRevision = ValueLabel("lblRevision");
    Show(lblTemp, reg::OnBoardTemp, TemperatureText).PolledEvery(ReadingPeriod);
    Show(lblRevision, reg::PcbRevision, RevisionText);

    QWidget* voltages = FormGroup(
        "Voltages", {{"Main Power Supply:", Reading("lblMainSupply", reg::MainPowerSupplyVoltage, " V")},
                     {"15 Volt Power Supply:", Reading("lbl15Volt", reg::PowerSupply15Volt, " V")},
                     {"24 Volt Power Supply:", Reading("lbl24Volt", reg::PowerSupply24Volt, " V")},
                     {"Main Battery:", Reading("lblMainBattery", reg::MainBatteryVoltage, " V")},
                     {"Lithium Battery:", Reading("lblLithium", reg::LithiumBatteryVoltage, " V")},
                     {"Input Reference:", Reading("lblInputReference", reg::InputVoltageReference, " V")},
                     {"Audio Reference:", Reading("lblAudioReference", reg::VoiceOutVoltageReference, " V")}});
    QWidget* board =
        FormGroup("Board", {{"Temp:", lblTemp},
                            {"Total Current Consumption:", Reading("lblCurrent", reg::TotalCurrentConsumption, " A")},
                            {"PCB Revision:", lblRevision},
                            {"Watchdog:", Reading("lblWatchdog", reg::WatchdogTimer, " ms")}});
    auto* grid = new QGridLayout(this);
    grid->addWidget(voltages, 0, 0);
    grid->addWidget(board, 0, 1);
    grid->addWidget(BuildSerialPort(1), 1, 0);
    grid->addWidget(BuildSerialPort(2), 1, 1);
    grid->addLayout(ButtonRow(), 2, 0, 1, 2);
}

QLabel* TfrmTelvoMotherboard::Reading(const QString& name, int index, const QString& units)
{
    QLabel* label = ValueLabel(name);
    Show(label, index, [units](const TRegClass& item) { return item.AsString() + units; }).PolledEvery(ReadingPeriod);
    return label;
}

QWidget* TfrmTelvoMotherboard::BuildSerialPort(int port)
{
    const QString number = QString::number(port);
    QLabel* speed = ValueLabel("lblSpeed" + number);
    QLabel* handshaking = ValueLabel("lblHandshaking" + number);
    QLabel* protocol = ValueLabel("lblProtocol" + number);
    Show(speed, reg::SerialPortSpeed(port), SpeedText);
    Show(handshaking, reg::SerialPortHandshaking(port));
    Show(protocol, reg::SerialPortProtocol(port));
    return FormGroup("COM " + number, {{"Speed:", speed}, {"Handshaking:", handshaking}, {"Protocol:", protocol}});
}

} // namespace telvo::manager
