#pragma once

#include "ladder/editor/drawing/layout.h"
#include "ladder/editor/model/operand_entry.h"

#include <QLineEdit>

#include <functional>

namespace telvo::ladder {

class TEditorState;
class TProgramView;

/// The edit box that opens over a title, a comment or an operand. While it is open nothing else may change the
/// program: call `Finish` first.
class TLabelEditor : public QLineEdit {
    Q_OBJECT

public:
    TLabelEditor(TProgramView& view, TEditorState& state);

    /// With `channelOnly` a timer or counter offers only its channel.
    void Edit(TLadderInstruction& instruction, Label label, bool channelOnly = false);
    void Edit(TRung& rung, Label label);

    bool IsOpen() const { return FEdit.has_value(); }
    /// Accepts the text, if the box is open. False when that is refused and the box stays open.
    bool Finish();
    void Cancel();
    /// Follows its label after the program has scrolled or been laid out.
    void Reposition();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct OpenEdit {
        int limit; ///< In characters.
        std::function<QRect()> place;
        /// False when the box is to stay open.
        std::function<bool(const QString&)> accept;
        std::function<void()> undo;
    };

    void Open(const QString& text, OpenEdit edit);
    void Fill(const QString& text);
    void Close();
    bool EnterOperand(TOperandEntry& entry, const QString& text);

    TProgramView& FView;
    TEditorState& FState;
    std::optional<OpenEdit> FEdit;
    bool FFinishing = false;
};

} // namespace telvo::ladder
