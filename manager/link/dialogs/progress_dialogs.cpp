#include "manager/link/dialogs/progress_dialogs.h"
#include "platform/ui/desktop.h"

#include "platform/ui/application.h"

#include <QCloseEvent>
#include <QDialogButtonBox>

namespace telvo::manager {

TStepsDialog::TStepsDialog(const char* name, const QString& caption)
    : QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    StayAboveOwnWindows(*this);
    // A connect for a client comes unasked, while the operator works in the client's window.
    OpenOverTheOperatorsWindow(*this);
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    setCursor(Qt::WaitCursor);
    setMinimumWidth(fontMetrics().averageCharWidth() * 52);
    FRows.setHorizontalSpacing(fontMetrics().height());

    auto* heading = new QLabel("Please Wait...");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    FRows.addRow(heading);
}

QLabel* TStepsDialog::AddStep(const QString& caption, const char* name)
{
    auto* label = new QLabel("wait");
    label->setObjectName(name);
    FRows.addRow(caption, label);
    return label;
}

void TStepsDialog::ShowText(QLabel* step, const QString& text)
{
    step->setText(text);
    // The step may block before events are served again.
    repaint();
}

void TStepsDialog::closeEvent(QCloseEvent* event)
{
    reject();
    event->setAccepted(TApplication::IsTerminating());
}

TfrmConnecting::TfrmConnecting(const QString& caption, std::function<void()> abort)
    : TStepsDialog("frmConnecting", caption),
      FSteps{AddStep("Opening Port:", "lblOpen"), AddStep("Unit ID and Login:", "lblLogin"),
             AddStep("Seeding Queue:", "lblSeed")}
{
    btnAbort->setObjectName("btnAbort");
    btnAbort->setCursor(Qt::ArrowCursor);
    // A quiet connect appears unasked, perhaps while the operator is typing.
    btnAbort->setAutoDefault(false);
    btnAbort->setFocusPolicy(Qt::TabFocus);
    setFocus();
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(btnAbort, QDialogButtonBox::ActionRole);
    FRows.addRow(buttons);
    connect(btnAbort, &QPushButton::clicked, this, [this, abort = std::move(abort)] {
        DisableAbort();
        SetStep(ConnectStep::Identify, "Aborting!");
        abort();
    });
}

void TfrmConnecting::SetStep(ConnectStep step, const QString& text)
{
    ShowText(FSteps.at(static_cast<std::size_t>(step)), text);
}

void TfrmConnecting::DisableAbort()
{
    btnAbort->setEnabled(false);
    btnAbort->unsetCursor();
}

TfrmDisconnecting::TfrmDisconnecting(const QString& caption) : TStepsDialog("frmDisconnecting", caption)
{
    // The port is listed first, although it is closed last.
    FSteps[static_cast<std::size_t>(DisconnectStep::ClosePort)] = AddStep("Closing Port:", "lblClose");
    FSteps[static_cast<std::size_t>(DisconnectStep::RemovePolls)] = AddStep("Removing Polled Registers:", "lblPolls");
}

void TfrmDisconnecting::SetStep(DisconnectStep step, const QString& text)
{
    ShowText(FSteps.at(static_cast<std::size_t>(step)), text);
}

} // namespace telvo::manager
