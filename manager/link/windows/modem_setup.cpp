#include "manager/link/windows/modem_setup.h"

#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace telvo::manager {

namespace {
constexpr int MostSeconds = 300;
constexpr int MostRetries = 10;
constexpr int SetupStringWidth = 220;
const QString CarriageReturn = "^M";
} // namespace

TfrmModemSetup::TfrmModemSetup(const ModemEntry& entry, const TPortSettings& port, QWidget* parent)
    : QDialog(parent),
      FEntry(entry),
      FNames(Named<QComboBox>("cboModem")),
      FSetupString(Named<QLineEdit>("txtSetupString")),
      FDialTimeout(SpinBox("spnDialTimeout", 0, MostSeconds, " seconds")),
      FRetryWait(SpinBox("spnRetryWait", 0, MostSeconds, " seconds")),
      FRetries(SpinBox("spnRetries", 0, MostRetries)),
      FFlowControl(Named<QCheckBox>("chkFlowControl", "HW Flow Control"))
{
    setObjectName("frmModemSetup");
    setWindowTitle("Modem Setup");
    FNames->setEditable(true);
    FNames->setInsertPolicy(QComboBox::NoInsert);
    FNames->setCompleter(nullptr);
    FNames->lineEdit()->setMaxLength(ModemEntry::MaxNameLength);
    FSetupString->setMaxLength(ModemEntry::MaxCommandLength);
    FSetupString->setMinimumWidth(SetupStringWidth);
    FDialTimeout->setValue(static_cast<int>(port.dialTimeout.count()));
    FRetryWait->setValue(static_cast<int>(port.dialRetryWait.count()));
    FRetries->setValue(port.dialRetries);
    FFlowControl->setChecked(port.flowControl);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FormGroup("Select a Modem",
                                {{"Select or Enter New:", FNames},
                                 {"Setup String:", FSetupString},
                                 {{}, Button("btnDelete", "Delete This Modem Type", [this] { DeleteModemType(); })}}));
    layout->addWidget(FormGroup("Settings", {{"Dial Time-Out:", FDialTimeout},
                                             {"Inter-Call Delay:", FRetryWait},
                                             {"Dial Retries:", FRetries},
                                             {{}, FFlowControl}}));
    layout->addWidget(OkCancelButtons(*this));

    ListModems();
    connect(FNames, &QComboBox::editTextChanged, this, &TfrmModemSetup::TakeName);
    connect(FSetupString, &QLineEdit::textEdited, this, [this](const QString& text) { FEntry.configCmd = text; });
}

void TfrmModemSetup::ListModems()
{
    const Result<std::vector<ModemEntry>> entries = LoadModemEntries();
    SetFieldVisible(FNames, LogFailure(entries));
    FKnown = entries.ValueOr({});

    const QSignalBlocker quiet(FNames);
    FNames->clear();
    for (const ModemEntry& known : FKnown)
        FNames->addItem(known.name);
    FNames->setCurrentIndex(FNames->findText(FEntry.name));
    FNames->setEditText(FEntry.name);
    FSetupString->setText(FEntry.configCmd);
}

void TfrmModemSetup::TakeName(const QString& name)
{
    if (const ModemEntry* known = FindModemEntry(FKnown, name)) {
        FEntry = *known;
        FSetupString->setText(FEntry.configCmd);
    } else {
        FEntry.name = name;
    }
}

void TfrmModemSetup::DeleteModemType()
{
    if (FEntry.name.compare(DefaultModemName, Qt::CaseInsensitive) == 0)
        return;
    if (const Result<> deleted = DeleteModemEntry(FEntry.name); !deleted) {
        ShowError(this, deleted.Message());
        return;
    }
    const ModemEntry* stored = FindModemEntry(FKnown, DefaultModemName);
    FEntry = stored ? *stored : DefaultModemEntry();
    ListModems();
}

void TfrmModemSetup::accept()
{
    if (!FEntry.configCmd.endsWith(CarriageReturn))
        FEntry.configCmd = FEntry.configCmd.left(ModemEntry::MaxCommandLength - CarriageReturn.size()) + CarriageReturn;
    if (const Result<> saved = SaveModemEntry(FEntry))
        QDialog::accept();
    else
        ShowError(this, saved.Message());
}

void TfrmModemSetup::StoreIn(TPortSettings& port) const
{
    port.modem = FEntry.name;
    port.dialTimeout = std::chrono::seconds(FDialTimeout->value());
    port.dialRetryWait = std::chrono::seconds(FRetryWait->value());
    port.dialRetries = FRetries->value();
    port.flowControl = FFlowControl->isChecked();
}

} // namespace telvo::manager
