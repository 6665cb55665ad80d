#include "platform/modem_dialog/dial_progress.h"

#include "platform/ui/desktop.h"
#include "platform/ui/modal.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <tuple>

namespace telvo {
namespace {

class TfrmDialProgress : public QDialog {
public:
    TfrmDialProgress(QWidget* parent, const TRedialer& dialer) : QDialog(DialogParent(parent)), FDialer(dialer)
    {
        setObjectName("frmDialProgress");
        setWindowTitle("Dial Progress");
        // A dial that a client's connect asks for leaves the operator in the client's window, where Enter or Escape
        // would otherwise cancel it.
        OpenOverTheOperatorsWindow(*this);
        setMinimumWidth(fontMetrics().averageCharWidth() * 48);
        FRows.setHorizontalSpacing(fontMetrics().height());
        AddRow("Number:", "lblNumber")->setText(dialer.Plan().number);
        lblAttempt = AddRow("Attempt:", "lblAttempt");
        lblStatus = AddRow("Status:", "lblStatus");
        lblRemaining = AddRow("Time left:", "lblRemaining");
        lblLastResult = AddRow("Last result:", "lblLastResult");

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
        buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
        FRows.addRow(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(&dialer, &TRedialer::Progressed, this, &TfrmDialProgress::ShowProgress);
        connect(&dialer, &TRedialer::Finished, this, &QDialog::accept);
        ShowProgress();
    }

private:
    QLabel* AddRow(const QString& caption, const char* name)
    {
        auto* label = new QLabel;
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        FRows.addRow(caption, label);
        return label;
    }

    void ShowProgress()
    {
        lblAttempt->setText(QString("%1 of %2").arg(FDialer.Attempt()).arg(FDialer.Plan().attempts));
        lblStatus->setText(FDialer.IsWaiting() ? "Waiting to dial again" : "Dialing");
        lblRemaining->setText(QString("%1 s").arg(FDialer.Remaining().count()));
        lblLastResult->setText(FDialer.LastFailure());
    }

    const TRedialer& FDialer;
    QFormLayout FRows{this};
    QLabel* lblAttempt = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblRemaining = nullptr;
    QLabel* lblLastResult = nullptr;
};

} // namespace

Result<> DialWithProgress(QWidget* parent, TModem& modem, const DialPlan& plan)
{
    TRedialer dialer(modem, plan);
    dialer.Start();
    if (!dialer.Outcome())
        TModal<TfrmDialProgress>(parent, dialer).Run();
    // The dialer has an outcome if the modem is gone.
    if (!dialer.Outcome()) {
        dialer.Cancel();
        std::ignore = modem.Finish();
    }
    return *dialer.Outcome();
}

} // namespace telvo
