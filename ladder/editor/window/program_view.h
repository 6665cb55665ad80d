#pragma once

#include "ladder/editor/drawing/rung_painter.h"
#include "ladder/editor/model/navigation.h"
#include "ladder/editor/model/program.h"

#include <QAbstractScrollArea>

namespace telvo::ladder {

class TEditorState;
class TLabelEditor;

/// Draws one program, and edits it by mouse and keys.
class TProgramView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class Search { All, First, Next };

    explicit TProgramView(TEditorState& state);

    TLadderProgram& Program() { return FProgram; }
    const TProgramLayout& Layout() const { return FLayout; }
    TLabelEditor& Editor() { return *FEditor; }
    TEditorState& State() { return FState; }
    const PaintOptions& Look() const { return FLook; }
    int InstructionWidth() const;
    /// The point of the sheet that is in the view's corner.
    QPoint ScrollPosition() const;

    /// Lays out what has changed, and repaints. Call it after every change to the program or the settings.
    void DrawProgram();
    /// `DrawProgram`, and names the current rung and instruction on the status bar.
    void ShowSelection();
    /// `ShowSelection`, and scrolls to it.
    void RevealSelection();
    void ShowMarkers(Markers markers);

    // A drag from the palette, in global coordinates.
    void BeginDrag(LOType type);
    void DragTo(QPoint point);
    void Drop(QPoint point);

    // Each of these beeps when the current object is not one it can work on.
    void Cut();
    void Copy();
    void Paste();
    void Change();
    void Delete();
    void Go(Step step);
    void ShowInfo();

    void Find(const QString& text, Search search);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    /// False while the program may not change, or an open edit box holds a text that is refused.
    bool CanEdit();
    void Edit(const std::function<bool()>& change, Markers markers = Markers::None);
    Hit HitAt(QPoint viewPoint) const;
    void ScrollByKey(const QKeyEvent& key);

    TEditorState& FState;
    TLadderProgram FProgram;
    TProgramLayout FLayout{FProgram};
    PaintOptions FLook;
    TLabelEditor* FEditor;
    /// What is dragged from the palette; `None` while the current object is being moved.
    std::optional<LOType> FDragged;
    QPoint FPressPoint;
};

} // namespace telvo::ladder
