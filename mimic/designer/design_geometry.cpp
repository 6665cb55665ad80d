#include "mimic/designer/design_geometry.h"

#include "mimic/controls/containers.h"

#include <cmath>

namespace telvo::mimic {

namespace {

constexpr int HandleSize = 6;

constexpr Handle AllHandles[] = {
    {Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
    {Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
    {Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
    {Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor},
    {Qt::LeftEdge, Qt::SizeHorCursor},
    {Qt::RightEdge, Qt::SizeHorCursor},
    {Qt::TopEdge, Qt::SizeVerCursor},
    {Qt::BottomEdge, Qt::SizeVerCursor},
};

int Snapped(int coordinate)
{
    return int(std::floor(double(coordinate) / GridStep + 0.5)) * GridStep;
}

} // namespace

QPoint Snapped(QPoint point)
{
    return {Snapped(point.x()), Snapped(point.y())};
}

TControl* AsControl(TComponent* component)
{
    return dynamic_cast<TControl*>(component);
}

QPoint OriginOf(const TControl& control)
{
    return control.Parent() ? OriginOf(*control.Parent()) + control.Bounds().topLeft() : QPoint();
}

QRect FrameOf(TComponent& component)
{
    const TControl* control = AsControl(&component);
    return control ? QRect(OriginOf(*control), control->Bounds().size()) : PlaceOf(component);
}

QRect PlaceOf(TComponent& component)
{
    const TControl* control = AsControl(&component);
    return control ? control->Bounds() : QRect(component.DesignPosition, IconSize);
}

void SetPlace(TComponent& component, const QRect& place)
{
    if (TControl* control = AsControl(&component))
        control->SetBounds(place);
    else
        component.DesignPosition = {std::max(place.left(), 0), std::max(place.top(), 0)};
}

bool IsMovable(TComponent& component)
{
    if (!AsControl(&component))
        return true;
    return !dynamic_cast<TTabSheet*>(&component) && component.Get("Align") == ToValue(TAlign::alNone);
}

TControl& ControlAt(TControl& screen, QPoint point, const std::vector<TComponent*>& ignored)
{
    const std::vector<TControl*>& controls = screen.Controls();
    const auto hit = std::find_if(controls.rbegin(), controls.rend(), [&](TControl* control) {
        return !control->Widget().isHidden() && FrameOf(*control).contains(point) &&
               std::ranges::find(ignored, control) == ignored.end();
    });
    return hit == controls.rend() ? screen : ControlAt(**hit, point, ignored);
}

TComponent& ComponentAt(TControl& screen, QPoint point)
{
    const std::vector<TComponent*> components = screen.Components();
    const auto icon = std::find_if(components.rbegin(), components.rend(), [&](TComponent* component) {
        return !AsControl(component) && FrameOf(*component).contains(point);
    });
    return icon == components.rend() ? ControlAt(screen, point) : **icon;
}

TControl* ContainerFor(const TClass& type, TControl& control)
{
    TControl* container = &control;
    while (container && !container->Accepts(type))
        container = container->Parent();
    return container;
}

std::vector<TComponent*> ComponentsIn(TControl& container, const QRect& band)
{
    std::vector<TComponent*> found = container.ChildComponents();
    std::ranges::copy_if(container.Components(), std::back_inserter(found), std::not_fn(AsControl));
    std::erase_if(found, [&](TComponent* component) { return !FrameOf(*component).intersects(band); });
    return found;
}

QRect Handle::On(const QRect& frame) const
{
    const int x = edges & Qt::LeftEdge ? 0 : edges & Qt::RightEdge ? frame.width() : frame.width() / 2;
    const int y = edges & Qt::TopEdge ? 0 : edges & Qt::BottomEdge ? frame.height() : frame.height() / 2;
    return {frame.left() + x - HandleSize / 2, frame.top() + y - HandleSize / 2, HandleSize, HandleSize};
}

QRect Handle::Dragged(const QRect& place, QPoint offset) const
{
    const QPoint first = Snapped(place.topLeft() + offset);
    const QPoint last = Snapped(place.bottomRight() + QPoint(1, 1) + offset) - QPoint(1, 1);
    QRect dragged = place;
    if (edges & Qt::LeftEdge)
        dragged.setLeft(std::min(first.x(), place.right()));
    if (edges & Qt::TopEdge)
        dragged.setTop(std::min(first.y(), place.bottom()));
    if (edges & Qt::RightEdge)
        dragged.setRight(std::max(last.x(), place.left()));
    if (edges & Qt::BottomEdge)
        dragged.setBottom(std::max(last.y(), place.top()));
    return dragged;
}

std::span<const Handle> Handles()
{
    return AllHandles;
}

} // namespace telvo::mimic
