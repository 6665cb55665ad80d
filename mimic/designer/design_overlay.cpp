#include "mimic/designer/design_overlay.h"

#include "mimic/designer/component_icons.h"
#include "mimic/designer/designer_menu.h"
#include "mimic/designer/form_designer.h"

#include <QKeyEvent>
#include <QPainter>

namespace telvo::mimic {

namespace {

/// A hand that shakes less than this while it clicks moves nothing.
constexpr int DragThreshold = 3;
constexpr int GridDotAlpha = 90;
constexpr int CaptionPixels = 11;

std::optional<QPoint> DirectionOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return std::nullopt;
    }
}

/// Black on white, to show on any background.
void PaintDashedFrame(QPainter& painter, const QRect& frame)
{
    for (const QPen& pen : {QPen(Qt::white), QPen(Qt::black, 1, Qt::DotLine)}) {
        painter.setPen(pen);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
}

} // namespace

QRect TDesignOverlay::Drag::Band() const
{
    return {std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::abs(end.x() - start.x()),
            std::abs(end.y() - start.y())};
}

TDesignOverlay::TDesignOverlay(TFD& designer) : QWidget(&designer.Screen().Widget()), FDesigner(designer)
{
    setObjectName("DesignSurface");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
    resize(parentWidget()->size());
    hide();
    parentWidget()->installEventFilter(this);
    for (TControl* control : designer.Screen().Controls())
        control->Widget().installEventFilter(this);
}

bool TDesignOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent()) {
        // A control of the screen is new or was raised, and so lies in front.
        if (event->type() == QEvent::Show || event->type() == QEvent::ZOrderChange)
            raise();
    } else if (event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::Resize) {
        resize(parentWidget()->size());
        // The screen does not know of the size yet when it was the operator who dragged its frame.
        if (isVisible() && size() != FDesigner.Screen().Bounds().size())
            FDesigner.NoteChange();
    }
    return false;
}

const Handle* TDesignOverlay::HandleAt(QPoint point) const
{
    const std::vector<TComponent*> selected = FDesigner.Selected();
    if (selected.size() != 1 || !AsControl(selected.front()))
        return nullptr;
    const QRect frame = FrameOf(*selected.front());
    const auto found =
        std::ranges::find_if(Handles(), [&](const Handle& each) { return each.On(frame).contains(point); });
    return found == Handles().end() ? nullptr : &*found;
}

void TDesignOverlay::mousePressEvent(QMouseEvent* event)
{
    TfrmRTForm& screen = FDesigner.Screen();
    if (FDesigner.Workbench().CurrentScreen() != &screen)
        FDesigner.Workbench().SetForm(&screen, false);
    TComponent& component = ComponentAt(screen, event->pos());
    if (event->button() != Qt::LeftButton) {
        if (FDrag.gesture == Gesture::None && !FDesigner.IsSelected(component))
            FDesigner.Select({&component});
        return;
    }
    FDrag = {.start = event->pos(), .end = event->pos(), .grabbed = &component, .handle = HandleAt(event->pos())};
    if (FDesigner.PendingClass()) {
        FDrag.gesture = Gesture::Insert;
    } else if (FDrag.handle) {
        TComponent* resized = FDesigner.Selected().front();
        FDrag.gesture = Gesture::Resize;
        FDrag.places = {{resized, PlaceOf(*resized)}};
    } else {
        PressOn(component, event->modifiers());
    }
}

void TDesignOverlay::PressOn(TComponent& component, Qt::KeyboardModifiers modifiers)
{
    // What cannot be dragged away is a ground to draw a band on; with Ctrl, so is any container.
    if (&component == &FDesigner.Screen() || !IsMovable(component) || modifiers & Qt::ControlModifier) {
        FDrag.gesture = Gesture::Band;
    } else if (modifiers & Qt::ShiftModifier) {
        FDesigner.ToggleSelected(component);
    } else {
        if (!FDesigner.IsSelected(component))
            FDesigner.Select({&component});
        FDrag.gesture = Gesture::Move;
        for (TComponent* moved : FDesigner.SelectedOutermost())
            FDrag.places.emplace(moved == &component ? FDrag.places.begin() : FDrag.places.end(), moved,
                                 PlaceOf(*moved));
    }
    if (auto* pages = dynamic_cast<TPageControl*>(&component))
        pages->SetActivePage(pages->PageOfTabAt(FDrag.start - OriginOf(*pages)));
}

void TDesignOverlay::mouseMoveEvent(QMouseEvent* event)
{
    // The release is lost when a dialog or a menu opens while the button is down.
    if (!(event->buttons() & Qt::LeftButton) && std::exchange(FDrag, {}).moved)
        update();
    if (FDrag.gesture == Gesture::None) {
        const Handle* handle = HandleAt(event->pos());
        setCursor(FDesigner.PendingClass() ? Qt::CrossCursor : handle ? handle->cursor : Qt::ArrowCursor);
        return;
    }
    // Held inside the screen, so that nothing is dragged out of reach.
    FDrag.end = {std::max(0, std::min(event->pos().x(), width() - 1)),
                 std::max(0, std::min(event->pos().y(), height() - 1))};
    FDrag.moved |= (FDrag.end - FDrag.start).manhattanLength() >= DragThreshold;
    if (FDrag.moved)
        DragBy(FDrag.end - FDrag.start);
}

void TDesignOverlay::DragBy(QPoint offset)
{
    for (const auto& [component, place] : FDrag.places) {
        if (!component)
            continue;
        const QPoint leader = FDrag.places.front().second.topLeft();
        SetPlace(*component, FDrag.gesture == Gesture::Resize ? FDrag.handle->Dragged(place, offset)
                                                              : place.translated(Snapped(leader + offset) - leader));
        FDesigner.Modified = true;
    }
    update();
}

void TDesignOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const THold hold(FDesigner.Screen());
    const Drag drag = std::exchange(FDrag, {});
    update();
    if (drag.gesture == Gesture::Insert)
        FDesigner.InsertPending(drag.Band());
    else if (drag.gesture == Gesture::Band)
        FinishBand(drag, event->modifiers() & Qt::ShiftModifier);
    else if (drag.gesture == Gesture::Resize && drag.moved)
        FDesigner.NoteChange();
    else if (drag.gesture == Gesture::Move && drag.moved)
        FDesigner.DropSelectionAt(drag.end);
    else if (drag.gesture == Gesture::Move)
        FDesigner.Select({drag.grabbed});
}

void TDesignOverlay::FinishBand(const Drag& drag, bool adding)
{
    if (!drag.grabbed)
        return;
    if (!drag.moved) {
        adding ? FDesigner.ToggleSelected(*drag.grabbed) : FDesigner.Select({drag.grabbed});
        return;
    }
    TControl& ground = *ContainerFor(TControl::StaticClass(), ControlAt(FDesigner.Screen(), drag.start));
    std::vector<TComponent*> selected = adding ? FDesigner.Selected() : std::vector<TComponent*>();
    for (TComponent* component : ComponentsIn(ground, drag.Band().adjusted(0, 0, 1, 1))) {
        if (!std::ranges::count(selected, component))
            selected.push_back(component);
    }
    FDesigner.Select(selected);
}

void TDesignOverlay::contextMenuEvent(QContextMenuEvent* event)
{
    ShowDesignerMenu(FDesigner, event->globalPos());
}

void TDesignOverlay::keyPressEvent(QKeyEvent* event)
{
    const THold hold(FDesigner.Screen());
    if (FDrag.gesture == Gesture::None && !RunKey(*event))
        QWidget::keyPressEvent(event);
}

bool TDesignOverlay::RunKey(const QKeyEvent& key)
{
    if (const std::optional<QPoint> direction = DirectionOf(key.key())) {
        const QPoint step = *direction * (key.modifiers() & Qt::ControlModifier ? GridStep : 1);
        if (key.modifiers() & Qt::ShiftModifier)
            FDesigner.Nudge({}, {step.x(), step.y()});
        else
            FDesigner.Nudge(step, {0, 0});
    } else if (key.matches(QKeySequence::Cut)) {
        FDesigner.Cut();
    } else if (key.matches(QKeySequence::Copy)) {
        FDesigner.Copy();
    } else if (key.matches(QKeySequence::Paste)) {
        FDesigner.Paste();
    } else if (key.key() == Qt::Key_Delete) {
        FDesigner.DeleteSelection();
    } else if (key.key() == Qt::Key_Escape) {
        FDesigner.StepBack();
    } else {
        return false;
    }
    return true;
}

void TDesignOverlay::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    PaintGrid(painter);
    for (TComponent* component : FDesigner.Screen().Components()) {
        if (!AsControl(component))
            PaintIcon(painter, *component);
    }
    PaintSelection(painter);
    if (FDrag.moved && (FDrag.gesture == Gesture::Band || FDrag.gesture == Gesture::Insert))
        PaintDashedFrame(painter, FDrag.Band());
}

void TDesignOverlay::PaintGrid(QPainter& painter) const
{
    QColor dot = ToQColor(FDesigner.Screen().Color()).lightnessF() < 0.4 ? Qt::white : Qt::black;
    dot.setAlpha(GridDotAlpha);
    QImage cell(GridStep, GridStep, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    cell.setPixelColor(0, 0, dot);
    QRegion ground = rect();
    for (const TControl* control : FDesigner.Screen().Controls())
        ground -= control->Bounds();
    painter.setClipRegion(ground);
    painter.fillRect(rect(), cell);
    painter.setClipping(false);
}

void TDesignOverlay::PaintIcon(QPainter& painter, TComponent& component)
{
    QIcon& icon = FIcons[&component.Class()];
    if (icon.isNull())
        icon = IconOfClass(component.Class());
    const QRect frame = FrameOf(component);
    painter.fillRect(frame, ToQColor(clBtnFace));
    PaintEdge(painter, frame, true);
    icon.paint(&painter, frame.adjusted(2, 2, -2, -2));

    QFont font = painter.font();
    font.setPixelSize(CaptionPixels);
    painter.setFont(font);
    QRect caption(QPoint(), painter.fontMetrics().size(Qt::TextSingleLine, component.Name()) + QSize(4, 0));
    caption.moveTopLeft({std::max(0, frame.center().x() - caption.width() / 2), frame.bottom() + GridStep});
    painter.fillRect(caption, ToQColor(clBtnFace));
    painter.setPen(Qt::black);
    painter.drawText(caption, Qt::AlignCenter, component.Name());
}

void TDesignOverlay::PaintSelection(QPainter& painter) const
{
    const std::vector<TComponent*> selected = FDesigner.Selected();
    for (TComponent* component : selected) {
        const QRect frame = FrameOf(*component);
        // The frame also shows a control that is being dragged out of its container.
        PaintDashedFrame(painter, frame);
        // Grey handles cannot be dragged.
        const bool sizable = selected.size() == 1 && AsControl(component);
        for (const Handle& handle : Handles()) {
            painter.fillRect(handle.On(frame), Qt::white);
            painter.fillRect(handle.On(frame).adjusted(1, 1, -1, -1), sizable ? Qt::black : Qt::darkGray);
        }
    }
}

} // namespace telvo::mimic
