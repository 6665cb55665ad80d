#pragma once

#include "mimic/controls/control.h"

// Where things lie on a screen that is designed. Points and frames are in the screen's own coordinates.

namespace telvo::mimic {

inline constexpr int GridStep = 4;
/// Stands for a component that is no control.
inline constexpr QSize IconSize(28, 28);

/// To the nearest point of the grid.
QPoint Snapped(QPoint point);

/// Null for a component that is no control.
TControl* AsControl(TComponent* component);
/// Where the point 0,0 of a control lies.
QPoint OriginOf(const TControl& control);
QRect FrameOf(TComponent& component);
/// The bounds of a control in its parent, or those of another component's icon.
QRect PlaceOf(TComponent& component);
/// An icon keeps its size, and stays below and to the right of the screen's corner.
void SetPlace(TComponent& component, const QRect& place);
/// Whether its place is its own, rather than given by an alignment or a page control.
bool IsMovable(TComponent& component);

/// The frontmost and innermost control that shows at a point; else `screen`.
TControl& ControlAt(TControl& screen, QPoint point, const std::vector<TComponent*>& ignored = {});
/// The same, but icons lie in front of all controls.
TComponent& ComponentAt(TControl& screen, QPoint point);
/// The control itself or the nearest one around it that can hold a `type`; null when none can.
TControl* ContainerFor(const TClass& type, TControl& control);
/// The controls directly inside `container`, and on a screen the icons, that `band` touches.
std::vector<TComponent*> ComponentsIn(TControl& container, const QRect& band);

/// A handle is named by the edges it moves.
struct Handle {
    Qt::Edges edges;
    Qt::CursorShape cursor;

    QRect On(const QRect& frame) const;
    /// `place` with the handle's edges moved by `offset` and onto the grid. It never turns inside out.
    QRect Dragged(const QRect& place, QPoint offset) const;
};

std::span<const Handle> Handles();

} // namespace telvo::mimic
