#include "ladder/editor/window/program_view.h"

#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/model/instruction_face.h"
#include "ladder/editor/state/editor_state.h"
#include "ladder/editor/window/accessible_view.h"
#include "ladder/editor/window/label_editor.h"
#include "ladder/editor/window/object_menus.h"
#include "platform/core/number_text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

namespace telvo::ladder {
namespace {

constexpr int LineStep = 25;
constexpr int PageStep = 100;
/// By this much a rung is narrower than the screen.
constexpr int ScreenMargin = 100;
constexpr int LabelPixels = 11;
constexpr double PixelsPerPoint = 96.0 / 72;

void SetScrollRange(QScrollBar& bar, int whole, int visible)
{
    bar.setRange(0, std::max(0, whole - visible));
    bar.setPageStep(visible);
    bar.setSingleStep(LineStep);
}

void ScrollIfItFits(QScrollBar& bar, int step)
{
    if (const int value = bar.value() + step; value >= bar.minimum() && value <= bar.maximum())
        bar.setValue(value);
}

/// Scrolls as little as it can to show `from` to `to`, or else their start.
void ScrollToShow(QScrollBar& bar, int from, int to)
{
    bar.setValue(std::min(from - LineStep, std::max(bar.value(), to + LineStep - bar.pageStep())));
}

QString HintOf(Label label)
{
    return label == Label::Title      ? "Title"
           : label == Label::Comment  ? "Comment"
           : label == Label::Mnemonic ? "Instruction type"
                                      : "Instruction UAF";
}

} // namespace

TProgramView::TProgramView(TEditorState& state) : FState(state), FEditor(new TLabelEditor(*this, state))
{
    setObjectName("ProgramView");
    MakeProgramViewsAccessible();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    DrawProgram();
}

int TProgramView::InstructionWidth() const
{
    return InstructionWidthIn(font(), FState.Options.InstructionWidth);
}

QPoint TProgramView::ScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TProgramView::DrawProgram()
{
    FLook.labelFont = font();
    FLook.labelFont.setPixelSize(LabelPixels);
    FLook.operandFont = QFont(FState.Options.FontName);
    FLook.operandFont.setStyleHint(QFont::Monospace);
    FLook.operandFont.setPixelSize(qRound(FState.Options.FontSize * PixelsPerPoint));

    FLayout.Update(InstructionWidth(), screen()->size().width() - ScreenMargin);
    SetScrollRange(*horizontalScrollBar(), FLayout.SheetSize().width(), viewport()->width());
    SetScrollRange(*verticalScrollBar(), FLayout.SheetSize().height(), viewport()->height());
    FEditor->Reposition();
    viewport()->update();
}

void TProgramView::ShowSelection()
{
    DrawProgram();
    if (!FProgram.CurrentList())
        return;
    QString text = FormatText("Rung : %d", FProgram.IndexOf(FProgram.CurrentList()->Rung()) + 1);
    if (const TLadderInstruction* instruction = FProgram.CurrentInstruction())
        text += " - " + FaceOf(*instruction).mnemonic.text;
    FState.SetStatusText(Panel::Context, text);
}

void TProgramView::RevealSelection()
{
    ShowSelection();
    if (!FProgram.CurrentList())
        return;
    const QRect place = FProgram.CurLO() ? FLayout.PlaceOf(*FProgram.CurLO())
                                         : FLayout.RungPlace(FProgram.IndexOf(FProgram.CurrentList()->Rung()))
                                               .adjusted(-TProgramLayout::Margin.x(), 0, 0, 0);
    ScrollToShow(*horizontalScrollBar(), place.left(), place.right());
    ScrollToShow(*verticalScrollBar(), place.top(), place.bottom());
}

void TProgramView::ShowMarkers(Markers markers)
{
    FLook.markers = markers;
    FLook.target = {};
    viewport()->update();
}

Hit TProgramView::HitAt(QPoint viewPoint) const
{
    if (!viewport()->rect().contains(viewPoint))
        return {};
    const Hit hit = FLayout.HitTest(viewPoint + ScrollPosition());
    // The last rung is neither saved nor compiled, so it takes no objects.
    return hit.list == FProgram.Rungs().back().get() ? Hit{hit.list} : hit;
}

bool TProgramView::CanEdit()
{
    return !FState.IsLocked() && FEditor->Finish();
}

void TProgramView::BeginDrag(LOType type)
{
    if (!CanEdit())
        return;
    FDragged = type;
    ShowMarkers(type == LOType::NewRung ? Markers::Rungs : Markers::Nodes);
}

void TProgramView::DragTo(QPoint point)
{
    if (!FDragged)
        return;
    const Hit hit = HitAt(viewport()->mapFromGlobal(point));
    if (FDragged == LOType::NewRung)
        FLook.target = {hit.list ? &hit.list->Rung() : nullptr};
    else
        FLook.target = hit.object && hit.object->Type == LOType::Node ? hit : Hit{};
    viewport()->update();
}

void TProgramView::Drop(QPoint point)
{
    DragTo(point);
    const Hit target = FLook.target;
    const std::optional<LOType> dragged = std::exchange(FDragged, std::nullopt);
    ShowMarkers(Markers::None);
    if (!dragged || !target.list || FState.IsLocked())
        return;

    Result<> dropped;
    if (dragged == LOType::NewRung)
        dropped = FProgram.InsertRung(target.list->Rung());
    else if (dragged != LOType::None)
        dropped = FProgram.InsertDroppedObject(*dragged, *target.object);
    else if (FProgram.CurLO())
        dropped = FProgram.Move(*FProgram.CurLO(), *target.object);
    ShowSelection();
    setFocus();
    if (!dropped)
        Complain(this, dropped.Message());
}

void TProgramView::Edit(const std::function<bool()>& change, Markers markers)
{
    if (!CanEdit())
        return;
    if (!change())
        return Beep();
    ShowMarkers(markers);
    ShowSelection();
}

void TProgramView::Cut()
{
    if (FEditor->IsOpen())
        return FEditor->cut();
    Edit([this] { return FProgram.Copy(FState.Clipboard) && FProgram.Delete(); }, Markers::Nodes);
}

void TProgramView::Copy()
{
    if (FEditor->IsOpen())
        return FEditor->copy();
    // Copying leaves the program as it is, so a watched one may be copied from too.
    if (FState.Busy)
        return;
    if (!FProgram.Copy(FState.Clipboard))
        return Beep();
    ShowMarkers(Markers::Nodes);
    ShowSelection();
}

void TProgramView::Paste()
{
    if (FEditor->IsOpen())
        return FEditor->paste();
    Edit([this] { return FProgram.Paste(FState.Clipboard); });
}

void TProgramView::Change()
{
    Edit([this] { return FProgram.Change(FState.ChangeTargetType, FState.Clipboard); });
}

void TProgramView::Delete()
{
    Edit([this] { return FProgram.Delete(); });
}

void TProgramView::Go(Step step)
{
    if (!FProgram.CurLO())
        return Beep();
    FProgram.SelectObject(StepFrom(*FProgram.CurLO(), step));
    RevealSelection();
}

void TProgramView::ShowInfo()
{
    if (!FProgram.CurLO())
        return Beep();
    FState.SetStatusText(Panel::Context, FProgram.CurLO()->Info());
}

void TProgramView::Find(const QString& text, Search search)
{
    const auto matches = FindInstructions(FProgram, text, search == Search::Next);
    if (matches.empty())
        FProgram.DeselectAll();
    else
        FProgram.SelectObject(search == Search::All ? *matches.back() : *matches.front());

    if (search == Search::All) {
        for (const TLadderInstruction* match : matches)
            FProgram.AddFrame(*match);
        ShowSelection();
        ShowMessage(this, matches.size() == 1 ? "1 Ladder Object Matched"
                                              : FormatText("%d Ladder Objects Matched", matches.size()));
    } else {
        RevealSelection();
        if (matches.empty())
            ShowMessage(this, "End of Program Reached");
    }
}

void TProgramView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const QRect sheet = event->rect().translated(ScrollPosition());
    painter.translate(-ScrollPosition());
    PaintRungs(painter, FLayout, FLayout.RungAt(sheet.top()), FLayout.RungAt(sheet.bottom()), FLook);
}

void TProgramView::resizeEvent(QResizeEvent*)
{
    DrawProgram();
}

void TProgramView::scrollContentsBy(int, int)
{
    FEditor->Reposition();
    viewport()->update();
}

void TProgramView::mousePressEvent(QMouseEvent* event)
{
    // Before an open edit box closes, for that may move the rungs.
    const Hit hit = HitAt(event->pos());
    if (FDragged || !CanEdit())
        return;
    if (hit.object)
        FProgram.SelectObject(*hit.object);
    else
        FProgram.SelectRung(hit.list ? hit.list : FProgram.CurrentList());
    ShowSelection();
    // A message about the edit box may have swallowed the release.
    if (event->button() != Qt::LeftButton || !QApplication::mouseButtons().testFlag(Qt::LeftButton))
        return;
    FPressPoint = event->pos();
    if (hit.object && hit.object->Type != LOType::Node)
        BeginDrag(LOType::None);
    else if (!hit.object && hit.label)
        FEditor->Edit(hit.list->Rung(), *hit.label);
}

void TProgramView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Hit hit = HitAt(event->pos());
    FDragged.reset();
    ShowMarkers(Markers::None);
    if (event->button() == Qt::LeftButton && hit.object && hit.label && hit.label != Label::Mnemonic && CanEdit())
        FEditor->Edit(*hit.object->AsInstruction(), *hit.label);
}

void TProgramView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton) {
        DragTo(event->globalPosition().toPoint());
    } else if (FLook.markers != Markers::None) {
        FDragged.reset();
        ShowMarkers(Markers::None);
    }
}

void TProgramView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if ((event->pos() - FPressPoint).manhattanLength() < QApplication::startDragDistance())
        FDragged.reset();
    Drop(event->globalPosition().toPoint());
}

void TProgramView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool onProgram = event->reason() == QContextMenuEvent::Keyboard || HitAt(event->pos()).list;
    if (onProgram && !FDragged && !FState.IsLocked() && !FEditor->IsOpen())
        PopUpObjectMenu(*this, event->globalPos());
}

bool TProgramView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const Hit hit = HitAt(help->pos());
    QToolTip::showText(help->globalPos(), hit.object && hit.label ? HintOf(*hit.label) : QString(), this);
    return true;
}

void TProgramView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        FState.AbortRequested = true;
    else if (event->matches(QKeySequence::Cut))
        Cut();
    else if (event->matches(QKeySequence::Copy))
        Copy();
    else if (event->matches(QKeySequence::Paste))
        Paste();
    else if (event->key() == Qt::Key_Delete)
        Delete();
    else
        ScrollByKey(*event);
}

void TProgramView::ScrollByKey(const QKeyEvent& key)
{
    QScrollBar& vertical = *verticalScrollBar();
    QScrollBar& horizontal = *horizontalScrollBar();
    QScrollBar& chosen = key.modifiers().testFlag(Qt::ShiftModifier) ? horizontal : vertical;
    switch (key.key()) {
    case Qt::Key_PageUp:
        return ScrollIfItFits(vertical, -PageStep);
    case Qt::Key_PageDown:
        return ScrollIfItFits(vertical, PageStep);
    case Qt::Key_Up:
        return ScrollIfItFits(vertical, -LineStep);
    case Qt::Key_Down:
        return ScrollIfItFits(vertical, LineStep);
    case Qt::Key_Left:
        return ScrollIfItFits(horizontal, -LineStep);
    case Qt::Key_Right:
        return ScrollIfItFits(horizontal, LineStep);
    case Qt::Key_Home:
        return chosen.setValue(chosen.minimum());
    case Qt::Key_End:
        return chosen.setValue(chosen.maximum());
    }
}

} // namespace telvo::ladder
