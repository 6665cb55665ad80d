#include "ladder/editor/dialogs/program_description.h"

#include "ladder/editor/dialogs/controls.h"
#include "platform/core/date_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace telvo::ladder {
namespace {

QLabel* ReadOnlyText(const QString& name, const QString& text)
{
    auto* label = Named<QLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    label->setMargin(2);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Highlight);
    label->setForegroundRole(QPalette::HighlightedText);
    return label;
}

/// Takes out line breaks, and the end of what was just typed or pasted where that is too much.
void KeepWithinLimits(QPlainTextEdit& memo)
{
    const QString typed = memo.toPlainText();
    const int position = memo.textCursor().position();
    const QString after = typed.mid(position).remove('\n').left(LongestComment);
    const QString before = typed.left(position).remove('\n').left(LongestComment - after.size());
    if (before + after == typed)
        return;
    memo.setPlainText(before + after);
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(before.size());
    memo.setTextCursor(cursor);
}

} // namespace

TfrmProgDesc::TfrmProgDesc(TEditorState& state, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmProgDesc");
    setWindowTitle("Telvo 7000 Ladder - Program description");
    state.SetStatusText(Panel::Message, {});
    emit state.Log.LineForWindow("Initializtion Ok");

    auto* txtAuthor = Named<QLineEdit>("txtAuthor", state.Options.ProgramAuthor);
    txtAuthor->setMaxLength(LongestAuthor);
    auto* meComment = Named<QPlainTextEdit>("meComment", state.Options.ProgramComment);
    meComment->setTabChangesFocus(true);
    connect(meComment, &QPlainTextEdit::textChanged, this, [meComment] { KeepWithinLimits(*meComment); });
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(Named<QPushButton>("btnOk", "Ok"), QDialogButtonBox::AcceptRole);

    auto* layout = new QFormLayout(this);
    layout->addRow("Name", ReadOnlyText("lblName", state.UploadedProgram));
    layout->addRow("Author", txtAuthor);
    layout->addRow("DateTime", ReadOnlyText("lblDateTime", state.UploadTime ? DateTimeText(*state.UploadTime) : ""));
    layout->addRow("Comment", meComment);
    layout->addRow(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, [this, &state, txtAuthor, meComment] {
        state.Options.ProgramAuthor = txtAuthor->text();
        state.Options.ProgramComment = meComment->toPlainText();
        accept();
    });
}

} // namespace telvo::ladder
