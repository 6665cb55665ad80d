#include "manager/services/ctools/windows/c_progress.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"

#include <QBoxLayout>
#include <QPushButton>

namespace telvo::manager {

TfrmCProgress::TfrmCProgress(std::shared_ptr<TOnlineUnit> unit, QWidget* parent)
    : TTransferDialog("frmCProgress", "Upload Progress", parent),
      FUnit(std::move(unit)),
      FWatch(FUnit, [this](const CResult& result) { Compiled(result); }),
      lblResult(ValueLabel("lblResult")),
      lblLine(ValueLabel("lblLine"))
{
    setWindowTitle("C Program Upload Progress");
    FLines->addWidget(lblResult);
    FLines->addWidget(lblLine);
    connect(&FTransfer, &TFileTransfer::Finished, this, &TfrmCProgress::Completed);
    connect(&FTransfer, &TFileTransfer::Failed, this, &TfrmCProgress::Failed);
}

void TfrmCProgress::Upload(const QByteArray& source)
{
    btnAbort->setEnabled(false);
    lblStatus->setText("Stopping Program...");
    open();
    WriteAndWait(*FUnit, reg::CProgramEnable, StopC);
    WriteAndWait(*FUnit, reg::CProgramCompiling, 0);
    if (!isVisible())
        return;

    lblStatus->setText("Generating Packets...");
    FTransfer.Upload(*FUnit, UploadFile::CSource, source);
    lblStatus->setText("Waiting for first transaction...");
    Log("C Program Upload started.");
    btnAbort->setEnabled(true);
}

void TfrmCProgress::done(int result)
{
    FWatch.Stop();
    TTransferDialog::done(result);
}

void TfrmCProgress::Completed()
{
    FBar->Fill();
    lblStatus->setText("Upload Completed.");
    lblResult->setText("Waiting For Compiler...");
    Log("C Program Upload Finished.");
    FCompiling = true;
    FWatch.Start(FTransfer.Records());
}

void TfrmCProgress::Compiled(const CResult& result)
{
    FCompiling = false;
    FCompiled = result.IsSuccess();
    FResultText = CompilerResultText(result.code);
    lblResult->setText(FResultText);
    if (result.NamesLine()) {
        lblLine->setText(QString("Error is on line %1").arg(result.line));
        FResultText += QString(" on line %1").arg(result.line);
    }
    if (FCompiled)
        PostTo(FUnit->UnitWindow(), {WM_CVARS_CHANGED});
    ShowEnded();
}

void TfrmCProgress::Failed(std::optional<int> differingByte)
{
    Log("C Program Upload Aborted!");
    lblStatus->setText("C Upload Error!");
    lblResult->setText("Upload Error");
    FResultText = "C Upload Error";
    ShowEnded();
    ShowNotice(this, differingByte ? QString("C Program Mismatch on byte %1!").arg(*differingByte) : "C Upload Error!");
}

void TfrmCProgress::Aborted()
{
    FWatch.Stop();
    Log("C Program Upload Aborted!");
    if (FCompiling) {
        FResultText = "Canceled while waiting for compile.";
        Log(FResultText);
        lblStatus->setText("Upload Completed.");
        lblResult->setText(FResultText);
    } else {
        FResultText = "C upload aborted by user.";
        lblResult->setText("Upload Canceled");
    }
}

void TfrmCProgress::Log(const QString& event) const
{
    AddStatusMessage(2, QuotedUnitName(*FUnit) + ' ' + event);
}

} // namespace telvo::manager
