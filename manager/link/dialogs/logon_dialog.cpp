#include "manager/link/dialogs/logon_dialog.h"

#include "platform/ui/desktop.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace telvo::manager {
namespace {

constexpr int MaxTypedLength = 24;
enum Box { LoginBox, StatusBox };

} // namespace

TfrmEnterPassword::TfrmEnterPassword(TLogon& logon)
    : QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowTitleHint), FLogon(logon)
{
    StayAboveOwnWindows(*this);
    OpenOverTheOperatorsWindow(*this);
    setObjectName("frmEnterPassword");
    setWindowTitle("Unit Logon");
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    FBoxes->addWidget(MakeLoginBox());
    FBoxes->addWidget(MakeStatusBox());
    FBoxes->setMinimumWidth(fontMetrics().averageCharWidth() * 46);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    btnOK->setObjectName("btnOK");
    btnCancel = buttons->button(QDialogButtonBox::Cancel);
    btnCancel->setObjectName("btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FBoxes);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    btnOK->setDefault(true);

    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEnterPassword::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmEnterPassword::reject);
    connect(txtUsername, &QLineEdit::textEdited, this, &TfrmEnterPassword::txtUsernameChange);
    connect(txtPW, &QLineEdit::textEdited, this, &TfrmEnterPassword::txtPWChange);
    connect(&logon, &TLogon::Decided, this, [this] { btnCancel->setEnabled(false); });
    connect(&logon, &TLogon::StatusChanged, this, [this] {
        for (std::size_t line = 0; line < FStatusLines.size(); ++line)
            FStatusLines[line]->setText(FLogon.Status()[line]);
    });
    adjustSize();
    CentreOnScreen(*this);
}

QWidget* TfrmEnterPassword::MakeLoginBox()
{
    txtUsername->setObjectName("txtUsername");
    txtPW->setObjectName("txtPW");
    txtPW->setEchoMode(QLineEdit::Password);
    for (QLineEdit* edit : {txtUsername, txtPW}) {
        edit->setMaxLength(MaxTypedLength);
        edit->installEventFilter(this);
    }
    chkRemember->setObjectName("chkRemember");
    chkRemember->setLayoutDirection(Qt::RightToLeft);
    QSizePolicy keepsItsPlace = chkRemember->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    chkRemember->setSizePolicy(keepsItsPlace);

    auto* box = new QGroupBox("Login:");
    auto* rows = new QFormLayout(box);
    rows->addRow("User Name:", txtUsername);
    rows->addRow("Password:", txtPW);
    rows->addRow(chkRemember);
    return box;
}

QWidget* TfrmEnterPassword::MakeStatusBox()
{
    auto* box = new QGroupBox("Status:");
    auto* lines = new QVBoxLayout(box);
    for (QLabel*& line : FStatusLines) {
        line = new QLabel;
        line->setObjectName(QString("lblStatus%1").arg(lines->count() + 1));
        line->setTextFormat(Qt::PlainText);
        lines->addWidget(line);
    }
    return box;
}

void TfrmEnterPassword::PrepareLogin(bool fill)
{
    if (fill)
        txtUsername->setText(FLogon.LastUser());
    const bool remembered = fill && FLogon.HasRememberedPassword(txtUsername->text());
    FPrefilled = fill;
    txtPW->setText(remembered ? PasswordMask : "");
    chkRemember->setChecked(remembered);
    chkRemember->hide();
    FBoxes->setCurrentIndex(LoginBox);
    btnOK->setEnabled(true);
    btnCancel->setEnabled(true);
    (txtUsername->text().isEmpty() ? txtUsername : txtPW)->setFocus();
    txtPW->selectAll();
}

bool TfrmEnterPassword::WhileShowingStatus(const std::function<bool()>& logOn)
{
    const QScopedValueRollback loggingIn(FLoggingIn, true);
    btnOK->setEnabled(false);
    FBoxes->setCurrentIndex(StatusBox);
    return logOn();
}

bool TfrmEnterPassword::Login(const QString& userName, const QString& password)
{
    show();
    const bool granted = WhileShowingStatus([&] { return FLogon.DoLogin(userName, password); });
    hide();
    return granted;
}

void TfrmEnterPassword::btnOKClick()
{
    if (WhileShowingStatus(
            [this] { return FLogon.LoginAsTyped(txtUsername->text(), txtPW->text(), chkRemember->isChecked()); }))
        accept();
    else if (FLogon.IsOver())
        reject();
    else
        PrepareLogin(false);
}

void TfrmEnterPassword::reject()
{
    btnCancel->setEnabled(false);
    if (FLoggingIn)
        FLogon.Cancel();
    else
        QDialog::reject();
}

void TfrmEnterPassword::txtUsernameChange()
{
    if (std::exchange(FPrefilled, false)) {
        txtPW->clear();
        chkRemember->setChecked(false);
    }
}

void TfrmEnterPassword::txtPWChange()
{
    if (txtUsername->text() != SupportUserName)
        chkRemember->show();
}

bool TfrmEnterPassword::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::MouseButtonRelease && !FClicked.contains(edit)) {
        FClicked.insert(edit);
        edit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace telvo::manager
