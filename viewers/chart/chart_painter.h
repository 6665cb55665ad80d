#pragma once

#include "viewers/chart/chart_data.h"
#include "viewers/chart/projection.h"

#include <QFontMetricsF>

class QPainter;

namespace telvo::chart {

enum class ChartStyle { Line, Bar, Area };

/// All that a picture of the chart shows.
struct ChartScene {
    ChartData data;
    ChartStyle style = ChartStyle::Line;
    QString timeFormat; ///< Each blank in it starts a new line.
    QString valueTitle;
    View3D view;
    // The axes.
    Range times;
    Range values;
};

/// Lays a scene out in a given size, for the screen, the clipboard or the printer.
class TChartPainter {
public:
    TChartPainter(const ChartScene& scene, QSizeF size, const QFont& font);

    void Paint(QPainter& painter) const;
    /// The time and value at a point of the plot's front.
    std::optional<Sample> PlaceAt(QPointF point) const;
    /// The sample whose mark, line, bar or area is at a point.
    std::optional<Sample> SampleAt(QPointF point) const;

private:
    QRectF PlotRoom() const;
    QStringList TimeLabel(double days) const;
    std::vector<Sample> VisibleSamples(std::size_t series) const;
    double DepthOf(std::size_t series) const;
    QPointF InPlot(const Sample& sample) const;
    double BaseLine() const;
    std::vector<QRectF> Bars(std::size_t series, const std::vector<Sample>& samples) const;

    void PaintWalls(QPainter& painter) const;
    void PaintValueAxis(QPainter& painter) const;
    void PaintTimeAxis(QPainter& painter) const;
    void PaintSeries(QPainter& painter, std::size_t series) const;
    void PaintLegend(QPainter& painter) const;

    const ChartScene& FScene;
    QSizeF FSize;
    QFont FFont;
    QFontMetricsF FMetrics;
    TProjection FProject;
};

} // namespace telvo::chart
