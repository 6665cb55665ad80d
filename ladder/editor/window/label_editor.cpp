#include "ladder/editor/window/label_editor.h"

#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/state/editor_state.h"
#include "ladder/editor/window/program_view.h"
#include "platform/core/number_text.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>

namespace telvo::ladder {
namespace {

constexpr int LongestRungText = 128;

/// Without the characters that part the fields and lines of a program file.
QString Storable(QString text)
{
    return text.replace(QRegularExpression("[|\\x00-\\x1F]"), " ");
}

} // namespace

TLabelEditor::TLabelEditor(TProgramView& view, TEditorState& state)
    : QLineEdit(view.viewport()), FView(view), FState(state)
{
    setObjectName("edtLabel");
    hide();
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (const int position = cursorPosition(); Storable(typed) != typed) {
            setText(Storable(typed));
            setCursorPosition(position);
        }
    });
}

void TLabelEditor::Edit(TLadderInstruction& instruction, Label label, bool channelOnly)
{
    // The operand row of a compare or math instruction only shows its formula.
    if (label == Label::Operand && !instruction.Slots().isEmpty())
        label = Label::A;
    OpenEdit edit{FState.Options.InstructionWidth, [this, &instruction, label] {
                      return LabelPlace(instruction, label).translated(FView.Layout().OriginOf(*instruction.Owner));
                  }};

    if (label == Label::Title || label == Label::Comment) {
        QString& stored = label == Label::Title ? instruction.Title : instruction.Comment;
        edit.accept = [this, &stored](const QString& text) {
            stored = text;
            return FView.Program().Modified = true;
        };
        return Open(stored, std::move(edit));
    }
    if (!FState.Link.IsSettled()) {
        emit FState.ProgramModeRequested();
        return;
    }
    const auto slot = label == Label::Operand ? std::nullopt : std::optional(static_cast<int>(label));
    const auto entry = std::make_shared<TOperandEntry>(instruction, slot, channelOnly);
    edit.accept = [this, entry](const QString& text) { return EnterOperand(*entry, text); };
    Open(entry->InitialText(), std::move(edit));
}

void TLabelEditor::Edit(TRung& rung, Label label)
{
    QString& stored = label == Label::Title ? rung.Title : rung.Comment;
    const auto store = [&rung, &stored](const QString& text) {
        stored = text;
        rung.LaidOut = false;
    };
    OpenEdit edit{.limit = LongestRungText, .undo = [store, before = stored] { store(before); }};
    edit.place = [this, &rung, label] {
        return RungLabelPlace(label, FView.Layout().RungWidth()).translated(FView.Layout().OriginOf(rung));
    };
    edit.accept = [this, store](const QString& text) {
        store(text);
        return FView.Program().Modified = true;
    };
    // The placeholder makes the layout give the label its row.
    if (stored.isEmpty())
        store(label == Label::Title ? "Rung Title" : "Rung comment");
    Open(stored, std::move(edit));
}

bool TLabelEditor::EnterOperand(TOperandEntry& entry, const QString& text)
{
    const TOperandEntry::Outcome outcome = entry.Enter(text, FState.UnitHas());
    switch (outcome.verdict) {
    case TOperandEntry::Verdict::Stored:
        FView.Program().Modified = true;
        return true;
    case TOperandEntry::Verdict::NotInUnit:
        Complain(&FView, FormatText("The UAF address is not defined in Unit <%s>", FState.Link.UnitDesc()));
        return true;
    default:
        Fill(outcome.nextText);
        Complain(&FView, outcome.message);
        return false;
    }
}

void TLabelEditor::Open(const QString& text, OpenEdit edit)
{
    FEdit = std::move(edit);
    setFont(FView.Look().labelFont);
    Fill(text);
    FView.DrawProgram();
    show();
    setFocus();
}

void TLabelEditor::Fill(const QString& text)
{
    // A stored text may be longer than what can be typed, and cutting it would change an operand.
    setMaxLength(std::max<int>(FEdit->limit, text.size()));
    setText(text);
}

void TLabelEditor::Reposition()
{
    if (FEdit)
        setGeometry(FEdit->place().translated(-FView.ScrollPosition()).adjusted(0, -2, 0, 3));
}

bool TLabelEditor::Finish()
{
    if (!FEdit || FFinishing)
        return !FEdit;
    const QScopedValueRollback finishing(FFinishing, true);
    const bool accepted = FEdit->accept(text());
    if (accepted)
        Close();
    else
        setFocus();
    return accepted;
}

void TLabelEditor::Cancel()
{
    if (!FEdit || FFinishing)
        return;
    if (FEdit->undo)
        FEdit->undo();
    Close();
}

void TLabelEditor::Close()
{
    FEdit.reset();
    if (hasFocus())
        FView.setFocus();
    hide();
    FView.DrawProgram();
}

void TLabelEditor::keyPressEvent(QKeyEvent* event)
{
    const bool types = !event->text().isEmpty() && event->text().front().isPrint() &&
                       !event->modifiers().testFlag(Qt::ControlModifier);
    const bool isFull = FEdit && text().size() >= FEdit->limit && !hasSelectedText();
    if (event->key() == Qt::Key_Escape)
        Cancel();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (types && isFull))
        Finish();
    else
        QLineEdit::keyPressEvent(event);
    event->accept();
}

void TLabelEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (FFinishing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    // A refusal opens a message box, which must not happen in the middle of a change of focus.
    const auto finishIfLeft = [this] {
        if (window()->focusWidget() != this)
            Finish();
    };
    QMetaObject::invokeMethod(this, finishIfLeft, Qt::QueuedConnection);
}

} // namespace telvo::ladder
