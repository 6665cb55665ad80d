#include "manager/link/windows/radio_setup.h"

#include "manager/base/windows/controls.h"
#include "platform/core/number_text.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>

namespace telvo::manager {
namespace {

struct TimeField {
    const char* name;
    std::chrono::milliseconds TPortSettings::*setting;
    const char* title;
    const char* hint;
};

/// In the order in which they are checked.
enum { TransmitDcd, RtsHold, Cts, ReceiveDcd };
constexpr TimeField TimeFields[] = {
    {"txtTransmitDCD", &TPortSettings::transmitDcdTimeout, "Transmit DCD Time Out",
     "Maximum Time to wait for Carrier Detect to clear before Requesting to Send"},
    {"txtRTSHold", &TPortSettings::rtsHold, "Transmit RTS Hold Delay",
     "Length of time to hold RTS after sending the packet out the serial port."},
    {"txtCTS", &TPortSettings::ctsTimeout, "Transmit CTS Time Out", "Maximum Time to wait for Clear to Send"},
    {"txtReceiveDCD", &TPortSettings::receiveDcdTimeout, "Receive DCD Time out",
     "Maximum Time to wait for Carrier Detect"},
};

} // namespace

TfrmRadioSetup::TfrmRadioSetup(const TPortSettings& port, QWidget* parent)
    : QDialog(parent),
      FTransmitFlow(Named<QCheckBox>("chkTransmitFlow")),
      FReceiveFlow(Named<QCheckBox>("chkReceiveFlow")),
      FFlush(Named<QCheckBox>("chkFlush", "Flush Buffers after sending a packet"))
{
    setObjectName("frmRadioSetup");
    setWindowTitle("Radio Modem Setup");
    FTransmitFlow->setChecked(port.transmitFlow);
    FReceiveFlow->setChecked(port.receiveFlow);
    FFlush->setChecked(port.radioFlush);
    for (std::size_t i = 0; i < FTimes.size(); ++i) {
        FTimes[i] = Named<QLineEdit>(TimeFields[i].name, QString::number((port.*TimeFields[i].setting).count()));
        FTimes[i]->setToolTip(TimeFields[i].hint);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(FormGroup("Transmit Flow Control (ms):", {{"Enabled:", FTransmitFlow},
                                                                {"DCD Time Out:", FTimes[TransmitDcd]},
                                                                {"CTS Time Out:", FTimes[Cts]},
                                                                {"RTS Hold Delay:", FTimes[RtsHold]}}));
    layout->addWidget(
        FormGroup("Receive Flow Control (ms):", {{"Enabled:", FReceiveFlow}, {"DCD Time Out:", FTimes[ReceiveDcd]}}));
    layout->addWidget(FFlush);
    layout->addWidget(OkCancelButtons(*this));
}

void TfrmRadioSetup::accept()
{
    for (std::size_t i = 0; i < FTimes.size(); ++i) {
        if (!ParseInteger(FTimes[i]->text())) {
            FTimes[i]->setFocus();
            ShowMessage(this, QString("%1 must be an integer value.").arg(TimeFields[i].title));
            return;
        }
    }
    QDialog::accept();
}

void TfrmRadioSetup::StoreIn(TPortSettings& port) const
{
    port.transmitFlow = FTransmitFlow->isChecked();
    port.receiveFlow = FReceiveFlow->isChecked();
    port.radioFlush = FFlush->isChecked();
    for (std::size_t i = 0; i < FTimes.size(); ++i) {
        if (const auto time = ParseInteger(FTimes[i]->text()))
            port.*TimeFields[i].setting = std::chrono::milliseconds(*time);
    }
}

} // namespace telvo::manager
