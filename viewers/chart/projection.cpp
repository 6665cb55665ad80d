#include "viewers/chart/projection.h"

#include <QMatrix4x4>
#include <QPolygonF>

#include <algorithm>

namespace telvo::chart {

namespace {
constexpr double DepthOfHeight = 0.25;
}

TProjection::TProjection(const QRectF& room, const View3D& view)
    : FOrigin(room.bottomLeft()), FTime(room.width(), 0), FValue(0, -room.height())
{
    if (!view.enabled)
        return;
    const double depth = DepthOfHeight * room.height();
    FDepth = {depth / 2, -depth / 2};
    if (!view.orthogonal) {
        QMatrix4x4 turn;
        turn.rotate(static_cast<float>(view.tilt), 0, 0, 1);
        turn.rotate(static_cast<float>(-view.elevation), 1, 0, 0);
        turn.rotate(static_cast<float>(view.rotation), 0, 1, 0);
        FTime = turn.map(QVector3D(FTime)).toPointF();
        FValue = turn.map(QVector3D(FValue)).toPointF();
        const QVector3D away = turn.map(QVector3D(0, 0, static_cast<float>(-depth)));
        FDepth = away.toPointF();
        FFromBehind = away.z() > 0;
    }

    const QPolygonF front({QPointF(), FTime, FValue, FTime + FValue});
    const QRectF bounds = QPolygonF(front + front.translated(FDepth)).boundingRect();
    const double scale = std::min(room.width() / bounds.width(), room.height() / bounds.height());
    for (QPointF* edge : {&FTime, &FValue, &FDepth})
        *edge *= scale;
    FOrigin = room.center() - bounds.center() * scale;
}

QTransform TProjection::Plane(double z) const
{
    const QPointF origin = FOrigin + z * FDepth;
    return {FTime.x(), FTime.y(), FValue.x(), FValue.y(), origin.x(), origin.y()};
}

} // namespace telvo::chart
