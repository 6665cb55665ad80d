#pragma once

#include <QRectF>
#include <QTransform>

namespace telvo::chart {

struct View3D {
    bool enabled = false;
    /// Depth runs up and to the right, and the angles do not count.
    bool orthogonal = true;
    bool walls = true;
    // In degrees: about the upright axis, the line of sight, and the time axis.
    int rotation = 345;
    int tilt = 0;
    int elevation = 15;
};

/// Maps the plot, a box from 0 to 1 in time (x), value (y) and depth (z), into a rectangle of the picture.
class TProjection {
public:
    TProjection(const QRectF& room, const View3D& view);

    QPointF operator()(double x, double y, double z = 0) const { return Plane(z).map(QPointF(x, y)); }
    /// Maps time and value at one depth. It cannot be inverted when that plane is seen edge on.
    QTransform Plane(double z) const;
    bool IsSeenFromBehind() const { return FFromBehind; }

private:
    // Where the box's origin lands, and its three edges from there.
    QPointF FOrigin;
    QPointF FTime;
    QPointF FValue;
    QPointF FDepth;
    bool FFromBehind = false;
};

} // namespace telvo::chart
