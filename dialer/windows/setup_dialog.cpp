#include "dialer/windows/setup_dialog.h"

#include "common/status/windows/window_style.h"
#include "dialer/windows/named.h"
#include "kits/speech/speechkit.h"
#include "platform/core/number_text.h"
#include "platform/dialup/phone_book.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/refused_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace telvo::dialer {
namespace {

constexpr int HighestVolume = 10;
constexpr int EditWidth = 150;

QComboBox* CreateList(const QString& name, const QStringList& items, const QString& current)
{
    auto* list = Named<QComboBox>(name);
    list->addItems(items);
    list->setCurrentIndex(static_cast<int>(items.indexOf(current)));
    return list;
}

} // namespace

TfrmSetups::TfrmSetups(TDialServer& server, QWidget* parent)
    : QDialog(parent), FServer(server), FSettings(server.Settings()), FPort(FSettings.port)
{
    setObjectName("frmSetups");
    setWindowTitle("Telvo 7000 Ringhost - Setups");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintGrey(*this);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(CreateSerialPort(), 0, 0, 1, 2);
    layout->addWidget(CreateEmail(), 1, 0);
    layout->addWidget(CreateWavAudio(), 1, 1);
    layout->setColumnStretch(0, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons, 2, 0, 1, 2);
    btnOk = buttons->button(QDialogButtonBox::Ok);
    btnOk->setObjectName("btnOk");
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSetups::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    AdjWavVolume(FSettings.wavVolume, false);
    ShowPort();
    ShowConnectType();
}

QGroupBox* TfrmSetups::CreateSerialPort()
{
    auto* group = new QGroupBox("Serial Port");
    auto* layout = new QGridLayout(group);
    layout->addWidget(CreateParameters(), 0, 0);
    layout->addWidget(CreateTimeouts(), 1, 0);

    grpModemCmds = Named<QGroupBox>("grpModemCmds", "Modem Cmds");
    AddEdits(*new QFormLayout(grpModemCmds), {{"Initialization", "edtInitCmd", &TPortParams::initCmd},
                                              {"Dial", "edtDialCmd", &TPortParams::dialCmd},
                                              {"Dial Cancel", "edtDialCancelCmd", &TPortParams::dialCancelCmd},
                                              {"Hangup", "edtHangupCmd", &TPortParams::hangupCmd},
                                              {"Voice", "edtVoiceCmd", &TPortParams::voiceCmd},
                                              {"Answer", "edtAnswerCmd", &TPortParams::answerCmd},
                                              {"SpkrMic", "edtSpkrMicCmd", &TPortParams::spkrMicCmd}});
    layout->addWidget(grpModemCmds, 0, 1, 2, 1);

    grpModemMsgs = Named<QGroupBox>("grpModemMsgs", "Modem Msgs");
    AddEdits(*new QFormLayout(grpModemMsgs), {{"Busy", "edtBusyMsg", &TPortParams::busyMsg},
                                              {"Connect", "edtConnectMsg", &TPortParams::connectMsg},
                                              {"Error", "edtErrorMsg", &TPortParams::errorMsg},
                                              {"No carrier", "edtNoCarrierMsg", &TPortParams::noCarrierMsg},
                                              {"No dialtone", "edtNoDialtoneMsg", &TPortParams::noDialtoneMsg},
                                              {"Voice", "edtVoiceMsg", &TPortParams::voiceMsg},
                                              {"Ring", "edtRingMsg", &TPortParams::ringMsg}});
    layout->addWidget(grpModemMsgs, 0, 2, 2, 1);
    return group;
}

QGroupBox* TfrmSetups::CreateParameters()
{
    auto* group = new QGroupBox("Parameters");
    FParameters = new QFormLayout(group);

    QComboBox* cboComPort = CreateList("cboComPort", {"None", "1", "2", "3", "4", "5", "6", "7", "8"},
                                       FPort.comPort < 1 ? "None" : QString::number(FPort.comPort));
    connect(cboComPort, &QComboBox::currentIndexChanged, this, [this](int number) {
        FPort.comPort = number;
        ShowPort();
    });
    FParameters->addRow("ComPort", cboComPort);

    cboBaud = CreateList("cboBaud", {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"},
                         QString::number(FPort.comBaud));
    connect(cboBaud, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { FPort.comBaud = text.toInt(); });
    FParameters->addRow("Baud", cboBaud);

    auto* types = new QHBoxLayout;
    FParameters->addRow("Port Type", types);
    types->addWidget(CreateTypeBox("Voice", VoicePort));
    types->addWidget(CreateTypeBox("Data", DataPort));
    types->addWidget(CreateTypeBox("Fax", FaxPort));
    return group;
}

QGroupBox* TfrmSetups::CreateTimeouts()
{
    auto* group = new QGroupBox("Timeouts");
    auto* form = new QFormLayout(group);
    const auto addTimeout = [&](const QString& caption, std::chrono::seconds& timeout) {
        auto* edit = Named<QLineEdit>("edt" + caption, QString::number(timeout.count()));
        connect(edit, &QLineEdit::textChanged, this, [this, edit, &timeout](const QString& text) {
            if (const std::optional<int> seconds = ParseInteger(text)) {
                timeout = std::chrono::seconds(*seconds);
            } else if (!text.isEmpty()) {
                edit->setText("0");
                Beep();
                ShowError(this, "Bad integer");
            }
        });
        form->addRow(caption, edit);
    };
    addTimeout("Connecting", FPort.connectTimeout);
    addTimeout("Connected", FPort.connectedTimeout);
    return group;
}

QGroupBox* TfrmSetups::CreateEmail()
{
    auto* group = new QGroupBox("Email");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(CreateTypeBox("Email", EmailPort));
    pnlEmail = new QWidget;
    layout->addWidget(pnlEmail);
    FEmail = new QFormLayout(pnlEmail);
    FEmail->setContentsMargins({});
    AddEdits(*FEmail, {{"Host", "edtHost", &TPortParams::emailHost},
                       {"FromAddr", "edtFromAddr", &TPortParams::emailFromAddr},
                       {"UserId", "edtUserId", &TPortParams::emailUserId}});

    QComboBox* cboConnectType =
        CreateList("cboConnectType", {"RAS", "LAN"}, FSettings.emailConnect == EmailConnect::Lan ? "LAN" : "RAS");
    connect(cboConnectType, &QComboBox::currentIndexChanged, this, [this](int index) {
        FSettings.emailConnect = static_cast<EmailConnect>(index);
        ShowConnectType();
    });
    FEmail->addRow("Connect Type", cboConnectType);

    cboPhoneBook = Named<QComboBox>("cboPhoneBook");
    connect(cboPhoneBook, &QComboBox::textActivated, this,
            [this](const QString& entry) { FSettings.rasPhoneBookEntry = entry; });
    FEmail->addRow("Phone Book", cboPhoneBook);
    return group;
}

QGroupBox* TfrmSetups::CreateWavAudio()
{
    auto* group = new QGroupBox("Wav audio");
    auto* form = new QFormLayout(group);
    auto* udVolume = Named<QSpinBox>("udVolume");
    udVolume->setRange(0, HighestVolume);
    SayWhyKeysAreRefused(*udVolume);
    udVolume->setValue(FSettings.wavVolume);
    form->addRow("SetVol", udVolume);
    auto* btnTest = Named<QPushButton>("btnTest", "Test");
    btnTest->setAutoDefault(false);
    form->addRow(btnTest);

    // The sample pumps while it plays, so it must not start inside the control's own event.
    const auto playSample = [&settings = FSettings] { AdjWavVolume(settings.wavVolume, true); };
    connect(udVolume, &QSpinBox::valueChanged, this, [this](int volume) { FSettings.wavVolume = volume; });
    connect(udVolume, &QSpinBox::valueChanged, parent(), playSample, Qt::QueuedConnection);
    connect(btnTest, &QPushButton::clicked, parent(), playSample, Qt::QueuedConnection);
    return group;
}

QCheckBox* TfrmSetups::CreateTypeBox(const QString& caption, PortType type)
{
    auto* box = Named<QCheckBox>("chk" + caption, caption);
    box->setChecked(FPort.Serves(type));
    connect(box, &QCheckBox::toggled, this, [this, type](bool checked) {
        FPort.portType = checked ? FPort.portType | type : FPort.portType & ~type;
        ShowPort();
    });
    return box;
}

void TfrmSetups::AddEdits(QFormLayout& form, std::initializer_list<TextSetting> settings)
{
    for (const TextSetting& setting : settings) {
        auto* edit = Named<QLineEdit>(setting.name, FPort.*setting.value);
        edit->setMinimumWidth(EditWidth);
        connect(edit, &QLineEdit::textChanged, this,
                [this, value = setting.value](const QString& text) { FPort.*value = text; });
        form.addRow(setting.caption, edit);
    }
}

void TfrmSetups::ShowPort()
{
    const bool hasComPort = FPort.comPort > 0;
    FParameters->setRowVisible(cboBaud, hasComPort && FPort.Serves(VoicePort | DataPort));
    grpModemCmds->setVisible(hasComPort);
    grpModemMsgs->setVisible(hasComPort);
    pnlEmail->setEnabled(FPort.Serves(EmailPort));
}

void TfrmSetups::ShowConnectType()
{
    const bool dialup = FSettings.emailConnect == EmailConnect::Dialup;
    FEmail->setRowVisible(cboPhoneBook, dialup);
    if (!dialup)
        return;
    const Result<QStringList> entries = PhoneBookEntries();
    cboPhoneBook->clear();
    cboPhoneBook->addItems(entries.ValueOr({}));
    cboPhoneBook->setToolTip(entries.Message());
    cboPhoneBook->setCurrentIndex(cboPhoneBook->findText(FSettings.rasPhoneBookEntry, Qt::MatchFixedString));
}

void TfrmSetups::btnOkClick()
{
    const QPointer<TfrmSetups> self(this);
    btnOk->setEnabled(false);
    const bool applied = FServer.ApplyPortParams(FPort);
    if (!self)
        return;
    btnOk->setEnabled(true);
    if (applied)
        accept();
    else
        Beep();
}

} // namespace telvo::dialer
