#include "manager/services/transfer/windows/transfer_dialog.h"

#include "manager/base/core/application.h"
#include "manager/base/windows/controls.h"
#include "platform/ui/message_boxes.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace telvo::manager {
namespace {
constexpr int BarWidth = 300;
} // namespace

TTransferBar::TTransferBar() : pbUpload(Named<QProgressBar>("pbUpload")), lblPercent(ValueLabel("lblPercent", "100%"))
{
    pbUpload->setTextVisible(false);
    pbUpload->setMinimumWidth(BarWidth);
    lblPercent->setMinimumWidth(lblPercent->sizeHint().width());
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(pbUpload, 1);
    row->addWidget(lblPercent);
    Reset();
}

void TTransferBar::ShowProgress(int done, int total)
{
    pbUpload->setMaximum(total);
    pbUpload->setValue(done);
    lblPercent->setText(QString("%1%").arg(done * 100 / total));
}

QString PacketsText(int done, int total)
{
    return QString("%1 of %2 packets...").arg(done).arg(total);
}

void ShowNotice(QWidget* parent, const QString& text)
{
    if (!IsShuttingDown())
        ShowMessage(parent, text);
}

TTransferDialog::TTransferDialog(const QString& name, const QString& groupTitle, QWidget* parent)
    : QDialog(parent),
      FBar(new TTransferBar),
      lblStatus(ValueLabel("lblStatus")),
      FLines(new QVBoxLayout),
      btnAbort(Button("btnAbort", "Abort", [this] { Abort(); })),
      btnOK(Button("btnOK", "OK", [this] { accept(); }))
{
    setObjectName(name);
    FLines->addWidget(FBar);
    FLines->addWidget(lblStatus);
    auto* group = new QGroupBox(groupTitle);
    group->setLayout(FLines);
    btnOK->setEnabled(false);
    btnOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAbort);
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(&FTransfer, &TFileTransfer::Progressed, this, [this](int done, int total) {
        FBar->ShowProgress(done, total);
        lblStatus->setText(PacketsText(done, total));
    });
}

void TTransferDialog::done(int result)
{
    if (FTransfer.IsRunning())
        Abort();
    QDialog::done(result);
}

void TTransferDialog::Abort()
{
    FTransfer.Cancel();
    lblStatus->setText("Aborted!");
    ShowEnded();
    Aborted();
}

void TTransferDialog::ShowEnded()
{
    btnAbort->hide();
    btnOK->setEnabled(true);
    btnOK->setFocus();
}

} // namespace telvo::manager
