#include "mimic/script/editor/script_editor.h"

#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace telvo::mimic {

namespace {

constexpr QSize WindowSize(594, 417);
constexpr int ButtonWidth = 100;
constexpr int Margin = 3;
constexpr int TabColumns = 3;

int openEditors = 0;

} // namespace

TfrmScriptEdit::TfrmScriptEdit(TLanguage language, const QString& fileName, QWidget* parent)
    : QDialog(parent),
      FLanguage(TraitsOf(language)),
      FFileName(fileName),
      DCMemo(new TCodeEditor(FLanguage.syntax, TabColumns, TCodeEditor::TabKey::InsertsSpaces, this)),
      lblError(new QLabel(this))
{
    ++openEditors;
    setObjectName("frmScriptEdit");
    setAccessibleName("Script Editor");
    DCMemo->setObjectName("DCMemo");
    lblError->setObjectName("lblError");
    lblError->setTextFormat(Qt::PlainText);
    lblError->setWordWrap(true);
    lblError->setMargin(Margin);
    lblError->hide();

    auto* panel = new QWidget(this);
    panel->setObjectName("ButtonPanel");
    QPalette blue = panel->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    panel->setPalette(blue);
    panel->setAutoFillBackground(true);
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(Margin, Margin, Margin, Margin);
    const auto add = [&](const QString& caption, void (TfrmScriptEdit::*handler)()) {
        auto* button = new QPushButton(caption, panel);
        button->setObjectName("btn" + caption);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        button->setMinimumWidth(ButtonWidth);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        return button;
    };
    add("Load", &TfrmScriptEdit::btnLoadClick);
    add("Save", &TfrmScriptEdit::btnSaveClick);
    add("SyntaxCheck", &TfrmScriptEdit::btnSyntaxCheckClick);
    btnHelp = add("Help", &TfrmScriptEdit::btnHelpClick);
    add("Close", &TfrmScriptEdit::reject);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(DCMemo, 1);
    layout->addWidget(lblError);
    layout->addWidget(panel);
    resize(WindowSize);

    TakeFile(fileName);
    if (!FileExists(fileName))
        return;
    if (const Result<QString> text = ReadScriptFile(fileName)) {
        DCMemo->setPlainText(*text);
    } else {
        lblError->setText(text.Message());
        lblError->show();
    }
}

TfrmScriptEdit::~TfrmScriptEdit()
{
    --openEditors;
}

bool TfrmScriptEdit::IsOpen()
{
    return openEditors > 0;
}

void TfrmScriptEdit::showEvent(QShowEvent* event)
{
    btnHelp->setEnabled(!FLanguage.HelpFile().isEmpty());
    QDialog::showEvent(event);
}

void TfrmScriptEdit::reject()
{
    const QPointer alive(this);
    if (DCMemo->document()->isModified() && Confirm(this, "The script has changed, do you want to save it ?")) {
        btnSaveClick();
        if (!alive || DCMemo->document()->isModified())
            return;
    }
    if (alive)
        QDialog::reject();
}

FileChoice TfrmScriptEdit::Choice(const QString& title) const
{
    return {.title = title, .filter = FLanguage.filter, .defaultExtension = FLanguage.extension, .fileName = FFileName};
}

void TfrmScriptEdit::TakeFile(const QString& path)
{
    FFileName = path;
    DCMemo->document()->setModified(false);
    setWindowTitle(path.isEmpty() ? "New script" : FileNameOf(path));
}

void TfrmScriptEdit::btnLoadClick()
{
    btnHelp->setEnabled(!FLanguage.HelpFile().isEmpty());
    if (const auto path = ChooseFileToOpen(this, Choice(FLanguage.openTitle)))
        Load(*path);
}

void TfrmScriptEdit::Load(const QString& path)
{
    const Result<QString> text = ReadScriptFile(path);
    if (!text)
        return ShowError(this, text.Message());
    DCMemo->setPlainText(*text);
    lblError->hide();
    TakeFile(path);
}

void TfrmScriptEdit::btnSaveClick()
{
    const auto path = ChooseFileToSave(this, Choice(FLanguage.saveTitle));
    if (!path)
        return;
    if (const Result<> saved = SaveScriptFile(*path, DCMemo->FileText()); !saved)
        return ShowError(this, saved.Message());
    TakeFile(*path);
}

void TfrmScriptEdit::btnSyntaxCheckClick()
{
    const script::Outcome outcome = FLanguage.createEngine()->Check(DCMemo->FileText());
    lblError->setText(outcome.Message());
    lblError->setVisible(!outcome);
    if (outcome)
        return ShowMessage(this, "Syntax Check Ok");
    const script::Position at = outcome.Failure().at;
    DCMemo->GoTo(at.line, at.column);
    const QPointer alive(this);
    ShowMessage(this, FormatText("Syntax error on Line %d, position %d", at.line, at.column));
    if (alive)
        ShowMessage(this, "Syntax Error");
}

void TfrmScriptEdit::btnHelpClick()
{
    if (!OpenHelp(FLanguage.HelpFile()))
        ShowError(this, "Could not open " + FLanguage.helpName);
}

} // namespace telvo::mimic
