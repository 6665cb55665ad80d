#include "manager/screens/unit_window/wait_dialogs.h"

#include "manager/base/windows/controls.h"
#include "platform/messages/pump.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QPushButton>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds CheckInterval{10};
constexpr Qt::WindowFlags TitleOnly = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

constexpr int EveryCountBelow = 25;
constexpr int TensUpTo = 100;

/// The step that a count lies in: the next count at or above it that would show when counting down one by one.
int StepOf(int count)
{
    const auto roundUp = [count](int step) { return (count + step - 1) / step * step; };
    return count < EveryCountBelow ? count : count <= TensUpTo ? roundUp(10) : roundUp(50);
}

} // namespace

bool IsWorthShowing(int shown, int count)
{
    return count < EveryCountBelow || StepOf(count) != StepOf(shown);
}

TfrmTelvoCheckVerification::TfrmTelvoCheckVerification(POnlineUnit unit, QWidget* parent)
    : QDialog(parent, TitleOnly),
      FUnit(std::move(unit)),
      lblRemaining(ValueLabel("lblRemaining")),
      btnCancel(Button("btnCancel", "Cancel", [this] { reject(); })),
      btnIgnore(Button("btnIgnore", "&Ignore", [this] { Ignore(); })),
      FTimer(CheckInterval, [this] { Check(); })
{
    setObjectName("frmTelvoCheckVerification");
    OpenOverTheOperatorsWindow(*this);
    setWindowTitle("Telvo 7000: '" + FUnit->Name() + "'");
    auto* text = new QLabel("Please Wait... It is necessary to wait for Register Verification to complete.  This form "
                            "will automatically close when it is ok to continue.");
    text->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addLayout(FormOf({{"Registers Remaining:", lblRemaining}}));
    column->addWidget(SideBySide({btnCancel, btnIgnore}), 0, Qt::AlignRight);
}

bool TfrmTelvoCheckVerification::WaitForVerification(bool allowIgnore, bool allowCancel)
{
    btnIgnore->setEnabled(allowIgnore);
    btnCancel->setEnabled(allowCancel || !allowIgnore);
    FShown = FUnit->Map().SeedCount();
    lblRemaining->setNum(FShown);
    adjustSize();
    CentreOnScreen(*this);
    FTimer.Start();
    return RunModal(*this);
}

void TfrmTelvoCheckVerification::reject()
{
    if (btnCancel->isEnabled() || TApplication::IsTerminating())
        QDialog::reject();
}

void TfrmTelvoCheckVerification::Check()
{
    const int count = FUnit->Map().SeedCount();
    if (count < 1) {
        FTimer.Stop();
        for (QDialog* question : findChildren<QDialog*>())
            question->reject();
        accept();
    } else if (count != FShown && IsWorthShowing(FShown, count)) {
        FShown = count;
        lblRemaining->setNum(count);
    }
}

void TfrmTelvoCheckVerification::Ignore()
{
    const MessageBox question{.text = "Only proceed if you are sure that the local data file is complete and matches "
                                      "the data in the Telvo 7000.",
                              .icon = QMessageBox::Question,
                              .buttons = QMessageBox::Ok | QMessageBox::Cancel};
    if (ShowMessageBox(this, question) == QMessageBox::Ok)
        accept();
}

TfrmProgrammingUpload::TfrmProgrammingUpload(TOnlineUnit& unit, QWidget* parent)
    : QDialog(parent, TitleOnly),
      lblStatus(ValueLabel("lblStatus")),
      FUpload(unit, [this](const QString& status) { lblStatus->setText(status); })
{
    setObjectName("frmProgrammingUpload");
    setWindowTitle("T7K Programming File Upload");
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(340);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Uploading programming... Please wait."));
    column->addWidget(lblStatus);
    column->addWidget(Button("btnAbort", "Abort", [this] { reject(); }), 0, Qt::AlignRight);
}

void TfrmProgrammingUpload::Load(const QString& path)
{
    connect(this, &QDialog::finished, this, [this] { FUpload.Abort(); });
    show();
    if (!FUpload.Run(path))
        PumpUntil([this] { return FUpload.IsAborted(); }, Forever);
    hide();
}

} // namespace telvo::manager
