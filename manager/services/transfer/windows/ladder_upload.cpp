#include "manager/services/transfer/windows/ladder_upload.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/status_log.h"
#include "platform/core/timer.h"
#include "platform/messages/message_window.h"
#include "platform/ui/desktop.h"
#include "platform/ui/modal.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace telvo::manager {

using namespace std::chrono_literals;

TfrmLadderUpload::TfrmLadderUpload(TOpenUnits& units)
    : TTransferDialog("frmLadderUpload", "Upload Progress", nullptr),
      FUnits(units),
      FWindow([this](const Message& message) {
          if (message.number == WM_UPLOAD_ABORT)
              accept();
      })
{
    lblStatus->setText("Upload Status");
    connect(&FTransfer, &TFileTransfer::Finished, this, &TfrmLadderUpload::Completed);
    connect(&FTransfer, &TFileTransfer::Failed, this, &TfrmLadderUpload::Failed);
}

bool TfrmLadderUpload::Prepare(int unitNumber, int size, bool isSource)
{
    FUnitNumber = unitNumber;
    FSize = size;
    FIsSource = isSource;
    FKind = isSource ? "Source " : "Program ";
    setWindowTitle("Ladder " + FKind + "Upload");
    // Above the editor that asked for it, wherever the operator works meanwhile.
    OpenOverTheOperatorsWindow(*this, ProcessOfWindow(LadderUploadClient()));
    return FUnits.Database().FindUnit(unitNumber).has_value();
}

LadderUploadResult TfrmLadderUpload::Run()
{
    adjustSize();
    CentreOnScreen(*this);
    // Inside the modal loop, which cannot return before the waits in there have.
    Timer::SingleShot(0ms, this, [this] { FormShow(); });
    RunModal(*this);
    // The loop may have been left by the end of the program.
    FTransfer.Cancel();
    if (FSession)
        FUnits.CloseUnit(FSession->Entry(), OpenReason::LadderUpload);
    return FOutcome.value_or(LadderUploadResult::Failed);
}

void TfrmLadderUpload::FormShow()
{
    QByteArray payload;
    try {
        payload = GetLadder(FSize);
    } catch (const Exception& exception) {
        AddStatusMessage(2, MessageOf(exception));
        ShowNotice(this, "error uploading ladder " + FKind);
        return reject();
    }
    if (!BringUnitOnline())
        return;
    // Not before, or it would cover the dialogs of the connect.
    StayAboveOwnWindows(*this);
    FSession->Map()[reg::LadderEnable].SetInteger(0);
    FSession->WaitForWrite(reg::LadderEnable);
    if (IsWanted())
        FTransfer.Upload(*FSession, FIsSource ? UploadFile::LadderSource : UploadFile::LadderImage, payload);
}

bool TfrmLadderUpload::BringUnitOnline()
{
    FSession = SessionOf(FUnits.OpenUnit(FUnitNumber, OpenReason::LadderUpload));
    if (FSession && FSession->State() == UnitState::Online)
        return IsWanted();
    FOutcome = LadderUploadResult::Aborted;
    ShowNotice(this, "Error bringing unit online for Ladder " + FKind + "Upload.");
    PostTo(FWindow.Handle(), {WM_UPLOAD_ABORT});
    return false;
}

void TfrmLadderUpload::Completed()
{
    FOutcome = LadderUploadResult::Done;
    FBar->Fill();
    lblStatus->setText("Upload Completed.");
    Log("Finished.");
    ShowEnded();
    accept();
}

void TfrmLadderUpload::Failed(std::optional<int> differingByte)
{
    FOutcome = LadderUploadResult::Failed;
    Log("Aborted!");
    const QString error = "Ladder " + FKind + "Upload Error!";
    lblStatus->setText(error);
    btnAbort->setEnabled(false);
    btnOK->setEnabled(true);
    ShowNotice(this, differingByte ? QString("Ladder %1Mismatch on byte %2!").arg(FKind).arg(*differingByte) : error);
}

void TfrmLadderUpload::Aborted()
{
    FOutcome = LadderUploadResult::Aborted;
    if (FSession)
        Log("Aborted!");
}

void TfrmLadderUpload::Log(const QString& event) const
{
    AddStatusMessage(2, QuotedUnitName(*FSession) + " Ladder " + FKind + "Upload " + event);
}

} // namespace telvo::manager
