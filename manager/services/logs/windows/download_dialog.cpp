#include "manager/services/logs/windows/download_dialog.h"

#include "manager/base/core/application.h"
#include "manager/base/windows/controls.h"
#include "platform/messages/pump.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace telvo::manager {

TDownloadDialog::TDownloadDialog(const QString& name, const QString& caption, const QString& viewCaption,
                                 void (*launchViewer)())
    : btnView(Button("btnView", viewCaption,
                     [this, launchViewer] {
                         accept();
                         launchViewer();
                     })),
      lblStatus(ValueLabel("lblStatus")),
      lblDetail(ValueLabel("lblDetail")),
      barProgress(Named<QProgressBar>("barProgress")),
      btnOK(Button("btnOK", "OK", [this] { accept(); })),
      btnAbort(Button("btnAbort", "Abort", [this] {
          FAborted = true;
          btnAbort->setEnabled(false);
      }))
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setMinimumWidth(fontMetrics().averageCharWidth() * 72);
    lblDetail->setWordWrap(true);
    barProgress->setValue(0);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnView);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbort);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(lblStatus);
    rows->addWidget(barProgress);
    rows->addWidget(lblDetail, 1);
    rows->addLayout(buttons);

    btnView->hide();
    btnOK->setEnabled(false);
    // A scheduled download appears unasked, perhaps while the operator is typing.
    btnAbort->setFocusPolicy(Qt::TabFocus);
    setFocus();
}

void TDownloadDialog::ShowStatus(const QString& text, const QString& hint)
{
    lblStatus->setText(text);
    lblStatus->setToolTip(hint);
}

void TDownloadDialog::ShowDetail(const QString& text)
{
    lblDetail->setText(text);
}

void TDownloadDialog::ShowProgress(qsizetype position, qsizetype maximum)
{
    barProgress->setValue(maximum > 0 ? static_cast<int>(position * 100 / maximum) : 0);
}

bool TDownloadDialog::IsAborted() const
{
    return FAborted || FClosed || IsShuttingDown();
}

void TDownloadDialog::AllowAbort()
{
    FAborted = false;
    btnAbort->setEnabled(true);
}

void TDownloadDialog::done(int result)
{
    FClosed = true;
    QDialog::done(result);
}

void TDownloadDialog::AwaitOperator(bool offerViewer)
{
    btnView->setVisible(offerViewer);
    btnAbort->setEnabled(false);
    btnOK->setEnabled(true);
    btnOK->setDefault(true);
    btnOK->setFocus();
    PumpUntil([this] { return FClosed || IsShuttingDown(); }, Forever);
}

} // namespace telvo::manager
