#include "manager/services/ctools/windows/c_download.h"

#include "manager/base/core/status_log.h"
#include "platform/core/text.h"

#include <QLabel>
#include <QPushButton>

namespace telvo::manager {

TfrmCDownload::TfrmCDownload(std::shared_ptr<TOnlineUnit> unit, QWidget* parent)
    : TTransferDialog("frmCDownload", "Download Progress", parent), FUnit(std::move(unit))
{
    setWindowTitle("C Program Download");
    connect(&FTransfer, &TFileTransfer::Progressed, this, [this](int done, int total) {
        lblStatus->setText(QString("Downloading... %1 of %2 packets.").arg(done).arg(total));
    });
    connect(&FTransfer, &TFileTransfer::Finished, this, [this] {
        FSource = FromWindows1252(FTransfer.Received());
        FBar->Fill();
        End("Completed.");
    });
    connect(&FTransfer, &TFileTransfer::Failed, this, [this] { End("C Packet Error!"); });
}

void TfrmCDownload::Download()
{
    if (!HasFirmware()) {
        ShowNotice(parentWidget(), "The firmware in this unit does not support C Download. Please flash upgrade to "
                                   "Control Version 2.00 and Comm Version 3.10 or newer.");
        return reject();
    }
    lblStatus->setText("Preparing To Download...");
    open();
    const int size = FUnit->ReadAndWait(reg::CProgramSize) ? FUnit->Map()[reg::CProgramSize].AsInteger() : 0;
    if (!isVisible())
        return;
    if (size == 0) {
        ShowNotice(this, "Unable to download C program! Could not retrieve file size or file size was 0 bytes.");
        return reject();
    }
    FTransfer.Download(*FUnit, DownloadFile::CSource, size);
    lblStatus->setText("Waiting...");
}

bool TfrmCDownload::HasFirmware() const
{
    constexpr float MinimumComm = 3.10F;
    constexpr float MinimumControl = 2.00F;
    // Right after a connect the versions are still those of the cache, or unknown.
    FUnit->ReadAndWait(reg::CommRomVersion);
    FUnit->ReadAndWait(reg::ControlRomVersion);
    return FUnit->CheckFirmware(MinimumComm, MinimumControl);
}

void TfrmCDownload::Aborted()
{
    AddStatusMessage(2, QuotedUnitName(*FUnit) + " C Program Download Aborted!");
}

void TfrmCDownload::End(const QString& status)
{
    lblStatus->setText(status);
    btnAbort->setEnabled(false);
    btnOK->setEnabled(true);
}

} // namespace telvo::manager
