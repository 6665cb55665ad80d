#pragma once

#include "viewers/chart/chart_painter.h"

#include <QWidget>

class QRubberBand;

namespace telvo::chart {

/// A chart over time. Dragging down and to the right zooms to that rectangle, dragging any other way undoes the
/// zoom, and dragging with the right button scrolls.
class TChart : public QWidget {
    Q_OBJECT

public:
    /// The axes start at the data's ranges.
    explicit TChart(ChartScene scene);

    const ChartScene& Scene() const { return FScene; }
    void SetView(const View3D& view);

    /// Above 100 narrows both axes, by the excess at each end.
    void ZoomPercent(double percent);
    void UndoZoom();
    /// False while the axes follow the data.
    bool IsZoomed() const { return FZoomed; }

    /// How far into the data's range an axis begins, in percent.
    int ScrollPosition(Qt::Orientation axis) const;
    /// The reverse; the visible span stays.
    void ScrollTo(Qt::Orientation axis, int percent);

    /// Paints the chart as it is on the screen, as large as fits into `target`.
    void PaintInto(QPainter& painter, const QRectF& target) const;

signals:
    /// Not sent for `ScrollTo`.
    void AxesChanged();
    void ValueClicked(double value, QPoint place);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TChartPainter Picture() const { return {FScene, size(), font()}; }
    void SetAxes(const Range& times, const Range& values, bool zoomed = true);

    ChartScene FScene;
    bool FZoomed = false;
    QPoint FDragStart;
    QRubberBand* FBand;
};

} // namespace telvo::chart
