#include "manager/screens/programs/flash_screen.h"

#include "manager/base/core/application.h"
#include "manager/base/core/file_helpers.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/services/transfer/core/firmware.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/ui/choosers.h"
#include "platform/ui/message_boxes.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr auto NoFileText = "no file selected";

/// `text` takes the room that the buttons leave.
QWidget* TextAndButtons(QWidget* text, std::initializer_list<QWidget*> buttons)
{
    QWidget* row = SideBySide({text});
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (QWidget* button : buttons)
        row->layout()->addWidget(button);
    return row;
}

} // namespace

TfrmTelvoFlash::TfrmTelvoFlash(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoFlash", {}),
      FProcessors(new QButtonGroup(this)),
      FBar(new TTransferBar),
      lblFile(ValueLabel("lblFile", NoFileText)),
      lblStatus(ValueLabel("lblStatus")),
      btnSelect(Command("btnSelect", "Select", Access::Unknown, [this] { Select(); })),
      btnUpload(Command("btnUpload", "Upload", Access::Unknown, [this] { Upload(); })),
      btnAbort(Button("btnAbort", "Abort", [this] { Abort(); })),
      btnLogout(Button("btnLogout", "Logout", [this] { Logout(); })),
      btnCancel(Button("btnCancel", "Cancel", [this] { reject(); }))
{
    setWindowModality(Qt::ApplicationModal);
    FSteps = {
        FormGroup("Step 1, Select a HEX file:",
                  {{"", SideBySide({new QLabel("HEX File:"), TextAndButtons(lblFile, {btnSelect})})}}),
        FormGroup("Step 2, Select a Processor:",
                  {{"", ProcessorRow("Comm", "Communications ROM", UploadFile::CommFirmware, reg::CommRomVersion)},
                   {"", ProcessorRow("Control", "Control ROM", UploadFile::ControlFirmware, reg::ControlRomVersion)}}),
        FormGroup("Step 3, Begin Upload:", {{"", TextAndButtons(FBar, {btnUpload})}}),
        FormGroup("Step 4, Finish:", {{"", TextAndButtons(lblStatus, {btnAbort, btnLogout})}})};
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* step : FSteps)
        layout->addWidget(step);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    EnableSteps({SelectFile});

    connect(FProcessors, &QButtonGroup::buttonClicked, this, [this] {
        EnableSteps({SelectFile, SelectProcessor, BeginUpload});
    });
    connect(&FTransfer, &TFileTransfer::Progressed, this, [this](int done, int total) {
        FBar->ShowProgress(done, total);
        lblStatus->setText(PacketsText(done, total));
    });
    connect(&FTransfer, &TFileTransfer::Finished, this, &TfrmTelvoFlash::Completed);
    connect(&FTransfer, &TFileTransfer::Failed, this, &TfrmTelvoFlash::Failed);
}

QWidget* TfrmTelvoFlash::ProcessorRow(const QString& name, const QString& caption, UploadFile processor,
                                      int versionRegister)
{
    auto* choice = Named<QRadioButton>("rb" + name, caption);
    FProcessors->addButton(choice, static_cast<int>(processor));
    QLabel* version = ValueLabel("lbl" + name + "Version");
    Show(version, versionRegister, [](const TRegClass& item) {
        return "Currently " + FormatPicture(u"##0.00##", item.AsFloat());
    }).OnReadsOnly();
    return SideBySide({choice, version});
}

void TfrmTelvoFlash::AttachUnit()
{
    QueueReads({reg::CommRomVersion, reg::ControlRomVersion});
}

bool TfrmTelvoFlash::CloseQuery(int)
{
    return !btnAbort->isEnabled();
}

void TfrmTelvoFlash::FormClose()
{
    ++FAttempt;
    FTransfer.Cancel();
}

void TfrmTelvoFlash::EnableSteps(std::initializer_list<Step> steps)
{
    const auto isOn = [steps](int step) { return std::ranges::count(steps, step) > 0; };
    // The groups themselves stay enabled, or the bar and the status would be grey just when they matter.
    for (int step = 0; step < StepCount; ++step)
        FSteps[step]->setStyleSheet(isOn(step) ? "" : "QGroupBox { color: gray; }");
    btnSelect->setEnabled(isOn(SelectFile));
    for (QAbstractButton* choice : FProcessors->buttons())
        choice->setEnabled(isOn(SelectProcessor));
    btnUpload->setEnabled(isOn(BeginUpload));
    if (!isOn(BeginUpload))
        FBar->Reset();
    btnAbort->setEnabled(isOn(Finish));
    btnLogout->setEnabled(false);
    btnCancel->setEnabled(!isOn(Finish));
}

std::optional<UploadFile> TfrmTelvoFlash::Processor() const
{
    return FProcessors->checkedButton() ? std::optional(static_cast<UploadFile>(FProcessors->checkedId()))
                                        : std::nullopt;
}

void TfrmTelvoFlash::Select()
{
    FProcessors->setExclusive(false);
    for (QAbstractButton* choice : FProcessors->buttons())
        choice->setChecked(false);
    FProcessors->setExclusive(true);
    lblStatus->clear();
    EnableSteps({SelectFile});

    FPath = ChooseFileToOpen(this, {.filter = "Flash Upgrade Files (*.hex)|*.hex|All Files (*.*)|*.*",
                                    .defaultExtension = "hex",
                                    .folder = WorkingDirectory() + "Firmware"})
                .value_or(QString());
    if (FPath.isEmpty() || !FileExists(FPath))
        return lblFile->setText(NoFileText);
    lblFile->setText(FileNameOf(FPath));
    FFileDate = FileDateOf(FPath);
    const std::optional<UploadFile> processor = ProcessorOfFile(FileNameOf(FPath));
    if (processor)
        FProcessors->button(static_cast<int>(*processor))->setChecked(true);
    EnableSteps({SelectFile, processor ? BeginUpload : SelectProcessor});
}

void TfrmTelvoFlash::Upload()
{
    const std::optional<UploadFile> processor = Processor();
    if (!processor || !ConfirmUpload(*processor) || IsClosed())
        return;
    const int attempt = ++FAttempt;
    EnableSteps({Finish});
    lblStatus->setText("Closing Forms");
    SendTo(Unit().UnitWindow(), {WM_CLOSE_UNIT_FORMS, 1, 0});
    lblStatus->setText("Preparing Port");
    SilenceUnit(Unit());
    if (attempt == FAttempt)
        SendHexFile(*processor);
}

bool TfrmTelvoFlash::ConfirmUpload(UploadFile processor)
{
    const QString objection = processor == UploadFile::CommFirmware
                                  ? CommFirmwareObjection(Map()[reg::CommRomVersion].AsFloat(), FileNameOf(FPath))
                                  : QString();
    if (!objection.isEmpty() && TimedMessageBox(objection, NoTimeout, BoxButton::Cancel | BoxButton::Ignore,
                                                BoxType::Error) != BoxResult::Ignore) {
        EnableSteps({SelectFile});
        return false;
    }
    return !IsClosed() &&
           ShowMessageBox(this, {"This will erase your Telvo 7000's programming. Be sure you have saved it to disk.  "
                                 "Also, it is advised that you upgrade both processors to the most recent version.  "
                                 "Click OK to continue.",
                                 QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel}) == QMessageBox::Ok;
}

void TfrmTelvoFlash::SendHexFile(UploadFile processor)
{
    lblStatus->setText("Generating Packets");
    const Result<QByteArray> contents = ReadFile(FPath);
    if (!contents) {
        const bool wasOpened = QFileInfo(FPath).isFile() && QFileInfo(FPath).isReadable();
        const QString error = (wasOpened ? "Error Reading File: " : "Error opening file: ") + FPath;
        AddStatusMessage(1, wasOpened ? "Flash Upgrade Aborting due to Read Error in file: " + FPath : error);
        lblStatus->setText("Error Generating Packets");
        EnableSteps({SelectFile, SelectProcessor, BeginUpload});
        return ShowError(this, error);
    }
    FTransfer.Upload(Unit(), processor, *contents);
    lblStatus->setText("Waiting for first transaction...");
    Log("started.");
}

void TfrmTelvoFlash::Completed()
{
    FBar->Fill();
    btnAbort->setEnabled(false);
    btnLogout->setEnabled(true);
    lblStatus->setText("Completed.");
    Log("finished.");
}

void TfrmTelvoFlash::Failed(std::optional<int> differingByte)
{
    const KeptAlive alive = KeepAlive();
    lblStatus->setText("Flash Error!");
    EnableSteps({SelectFile, BeginUpload});
    ShowNotice(this,
               differingByte ? QString("Flash Mismatch on byte %1!").arg(*differingByte) : "Flash Upgrade Error!");
}

void TfrmTelvoFlash::Abort()
{
    ++FAttempt;
    FTransfer.Cancel();
    lblStatus->setText("Aborted!");
    EnableSteps({SelectFile, BeginUpload});
    Log("aborted!");
}

void TfrmTelvoFlash::Logout()
{
    if (FFileDate != 0) {
        WriteUnitIniInteger(Unit().Directory(), "Firmware",
                            Processor() == UploadFile::CommFirmware ? "Communications" : "Control", FFileDate);
    }
    PostTo(Unit().UnitWindow(), {WM_UNIT_LOGOUT});
    Dismiss();
}

void TfrmTelvoFlash::Log(const QString& event) const
{
    AddStatusMessage(2, QuotedUnitName(Unit()) + " flash upgrade " + event);
}

} // namespace telvo::manager
