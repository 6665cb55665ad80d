#include "manager/link/windows/comm_setup.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/windows/modem_setup.h"
#include "manager/link/windows/radio_setup.h"
#include "platform/core/number_text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr int BaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 921600};

/// The box holds the time within its 16 bits.
std::chrono::milliseconds TypedTimeout(const QString& text)
{
    return std::chrono::milliseconds(ParseInteger(text).value_or(0));
}

} // namespace

TfrmCommSetup::TfrmCommSetup(TLines& lines, QWidget* parent) : QDialog(parent), FLines(lines)
{
    setObjectName("frmCommSetup");
    setWindowTitle("Comm Port Setup");
    for (const int rate : BaudRates)
        FBaudRate->addItem(QString::number(rate), rate);
    FType->addItems({"Serial Port", "Phone Modem", "Radio Modem"});
    FSetup = Button("btnSetup", {}, [this] { Port().type == PortType::PhoneModem ? SetUpModem() : SetUpRadio(); });
    FSetup->setIcon(IconOf(Icon::Settings));
    FSetup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    BuildLayout();
    ConnectControls();
}

void TfrmCommSetup::BuildLayout()
{
    for (QLineEdit* time : {FPacketTimeout, FRetryDelay})
        time->setToolTip("In milliseconds");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTabs);
    layout->addLayout(FormOf({{{}, FEnabled},
                              {"Port Baud Rate:", FBaudRate},
                              {"Type:", SideBySide({FType, FSetup})},
                              {{}, SideBySide({FAutoAnswer, FMulti})}}));
    layout->addWidget(FormGroup("Modbus Protocol Settings", {{"Packet Retries:", FRetries},
                                                             {"Packet Timeout:", FPacketTimeout},
                                                             {"Retry Delay:", FRetryDelay},
                                                             {"Buffer Size:", FBufferSize},
                                                             {{}, FFullDuplex}}));
    layout->addStretch();
    layout->addWidget(FButtons);
}

/// These signals come from the operator alone, so filling a tab changes nothing.
void TfrmCommSetup::ConnectControls()
{
    const auto bind = [this](QCheckBox* box, bool TPortSettings::*field) {
        connect(box, &QCheckBox::clicked, this, [this, field](bool checked) { Port().*field = checked; });
    };
    bind(FEnabled, &TPortSettings::enabled);
    bind(FAutoAnswer, &TPortSettings::autoAnswer);
    bind(FMulti, &TPortSettings::multi);
    bind(FFullDuplex, &TPortSettings::asynchronous);

    const auto onEdit = [this](QLineEdit* box, auto store) { connect(box, &QLineEdit::textEdited, this, store); };
    onEdit(FRetries, [this](const QString& text) { Port().packetRetries = ParseInteger(text).value_or(0); });
    onEdit(FPacketTimeout, [this](const QString& text) { Port().packetTimeout = TypedTimeout(text); });
    onEdit(FRetryDelay, [this](const QString& text) { Port().retryTimeout = TypedTimeout(text); });
    onEdit(FBufferSize, [this](const QString& text) {
        Port().burstRate = std::clamp(ParseInteger(text).value_or(Port().burstRate), LowestBurstRate, HighestBurstRate);
    });

    connect(FBaudRate, &QComboBox::activated, this, [this] { Port().baudRate = FBaudRate->currentData().toInt(); });
    connect(FType, &QComboBox::activated, this, [this](int item) { ChangeType(static_cast<PortType>(item)); });
    connect(FTabs, &QTabBar::currentChanged, this, &TfrmCommSetup::FillTab);
}

void TfrmCommSetup::Open()
{
    if (!isVisible()) {
        for (int index = 0; index < PortCount; ++index)
            FLines.SetAutoAnswer(index, false);
        FWorking = Settings().ports;
        FTabs->setCurrentIndex(0);
        FillTab();
    }
    BringToFront(*this);
}

void TfrmCommSetup::FillTab()
{
    const TPortSettings& port = Port();
    FEnabled->setChecked(port.enabled);
    FBaudRate->setCurrentIndex(FBaudRate->findData(port.baudRate));
    FType->setCurrentIndex(static_cast<int>(port.type));
    FMulti->setChecked(port.multi);
    FRetries->setText(QString::number(port.packetRetries));
    FPacketTimeout->setText(QString::number(port.packetTimeout.count()));
    FRetryDelay->setText(QString::number(port.retryTimeout.count()));
    for (QWidget* control : std::initializer_list<QWidget*>{FEnabled, FBaudRate, FType, FSetup})
        control->setEnabled(!InUse());
    ApplyTypeLayout();
}

void TfrmCommSetup::ApplyTypeLayout()
{
    TPortSettings& port = Port();
    const bool phone = port.type == PortType::PhoneModem;
    const bool radio = port.type == PortType::RadioModem;
    port.autoAnswer &= phone;
    port.asynchronous &= !radio;

    FAutoAnswer->setChecked(port.autoAnswer);
    FAutoAnswer->setEnabled(phone && !InUse());
    FMulti->setVisible(port.type == PortType::Serial);
    FSetup->setVisible(phone || radio);
    FSetup->setToolTip(phone ? "Modem Setup" : "Radio Modem Setup");
    FFullDuplex->setChecked(port.asynchronous);
    FFullDuplex->setVisible(!radio);
    FBufferSize->setText(QString::number(port.burstRate));
    SetFieldVisible(FBufferSize, !radio);
}

void TfrmCommSetup::ChangeType(PortType type)
{
    TPortSettings& port = Port();
    if (type == port.type)
        return;
    port.type = type;
    port.asynchronous = type != PortType::RadioModem;
    if (type != PortType::RadioModem)
        port.burstRate = DefaultBurstRate(type);
    ApplyTypeLayout();
}

void TfrmCommSetup::SetUpModem()
{
    const int index = FTabs->currentIndex();
    TModal<TfrmModemSetup> dialog(FLines.Modem(index).Entry(), Port(), this);
    if (!dialog.Run())
        return;
    dialog->StoreIn(Port());
    // These belong to the modem rather than to the port, and hold at once.
    FLines.SetModemEntry(index, dialog->Entry());
    ModemTimeouts& timeouts = FLines.Modem(index).Timeouts();
    timeouts.dial = timeouts.answer = Settings().ports[index].dialTimeout = Port().dialTimeout;
}

void TfrmCommSetup::SetUpRadio()
{
    TModal<TfrmRadioSetup> dialog(Port(), this);
    if (dialog.Run())
        dialog->StoreIn(Port());
}

void TfrmCommSetup::done(int result)
{
    if (!FButtons->isEnabled())
        return;
    FButtons->setEnabled(false);
    if (result == Accepted)
        ApplyToPorts();
    QDialog::done(result);
    FLines.InitializeModems();
    FButtons->setEnabled(true);
}

void TfrmCommSetup::ApplyToPorts()
{
    const TWaitCursor waiting;
    for (TPortSettings port : FWorking) {
        TPortSettings& live = Settings().ports[port.portIndex];
        // A call that ended while this window was open has armed its modem again.
        if (live.armed)
            FLines.SetAutoAnswer(port.portIndex, false);
        port.armed = false;
        live = port;
        const bool confirmed = FLines.ConfigurePort(port.portIndex);
        AddStatusMessage(
            9,
            QString(confirmed ? "Port %1 re-initialized." : "Failed to re-initialize port %1!").arg(port.PortNumber()));
    }
    if (const Result<> saved = SaveSettings(); !saved)
        ShowError(this, saved.Message());
}

} // namespace telvo::manager
