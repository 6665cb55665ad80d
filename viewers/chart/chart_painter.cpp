#include "viewers/chart/chart_painter.h"

#include "platform/core/date_text.h"
#include "platform/core/number_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace telvo::chart {
namespace {

constexpr double Gap = 8;
constexpr double MarkSize = 2;
constexpr double ClickTolerance = 5;
constexpr double BarFill = 0.7;
constexpr int AreaAlpha = 150;
constexpr int ValueTicks = 10;
constexpr int ValueDigits = 10;
constexpr int FewestTimeTicks = 2;
constexpr double SecondsPerDay = 86400;
/// Far outside the plot, yet near enough for the painter's arithmetic.
constexpr double FarOutside = 1e4;
constexpr double TimeStepSeconds[] = {1, 5, 15, 30, 60, 300, 900, 1800, 3600, 7200, 10800, 21600, 43200};
const QColor GridColour(215, 215, 215);
const QColor WallColour(250, 246, 222);

/// The smallest of 1, 2, 5, 10, 20 ... that is at least `least`.
double RoundStep(double least)
{
    const double decade = std::pow(10, std::floor(std::log10(least)));
    for (const double factor : {1, 2, 5}) {
        if (factor * decade >= least)
            return factor * decade;
    }
    return 10 * decade;
}

double RoundTimeStep(double leastDays)
{
    const auto* step = std::ranges::lower_bound(TimeStepSeconds, leastDays * SecondsPerDay);
    return step != std::end(TimeStepSeconds) ? *step / SecondsPerDay : std::max(1.0, RoundStep(leastDays));
}

/// At most about `most` round places within a range.
std::vector<double> Ticks(const Range& range, int most, double (*roundStep)(double))
{
    if (!(range.Span() > 0) || !std::isfinite(range.Span()))
        return {range.min};
    const double step = roundStep(range.Span() / most);
    const double first = std::ceil(range.min / step);
    std::vector<double> ticks;
    for (int count = 0; count <= most && (first + count) * step <= range.max; ++count)
        ticks.push_back((first + count) * step);
    return ticks.empty() ? std::vector{range.min} : ticks;
}

double DistanceToSegment(QPointF point, QPointF from, QPointF to)
{
    const QPointF along = to - from;
    const double square = QPointF::dotProduct(along, along);
    const double share = square > 0 ? std::clamp(QPointF::dotProduct(point - from, along) / square, 0.0, 1.0) : 0;
    return QLineF(point, from + share * along).length();
}

void DrawTextAt(QPainter& painter, QPointF anchor, Qt::Alignment alignment, const QString& text)
{
    painter.drawText(QRectF(anchor, QSizeF()), static_cast<int>(alignment) | Qt::TextDontClip, text);
}

} // namespace

TChartPainter::TChartPainter(const ChartScene& scene, QSizeF size, const QFont& font)
    : FScene(scene), FSize(size), FFont(font), FMetrics(font), FProject(PlotRoom(), scene.view)
{
    // In pixels, so that text scales with the picture on a printer.
    FFont.setPixelSize(QFontInfo(font).pixelSize());
}

QRectF TChartPainter::PlotRoom() const
{
    double labelWidth = 0;
    for (const double value : Ticks(FScene.values, ValueTicks, RoundStep))
        labelWidth = std::max(labelWidth, FMetrics.horizontalAdvance(FormatGeneral(value, ValueDigits)));
    const double line = FMetrics.height();
    const double below = static_cast<double>(TimeLabel(0).size() + 1) * line + 4 * Gap;
    const QRectF room = QRectF(QPointF(), FSize) - QMarginsF(line + labelWidth + 3 * Gap, 2 * Gap, 5 * Gap, below);
    return {room.topLeft(), room.size().expandedTo({Gap, Gap})};
}

QStringList TChartPainter::TimeLabel(double days) const
{
    return FormatDateTime(FScene.timeFormat, DateTime::FromDays(days)).split(' ');
}

std::vector<Sample> TChartPainter::VisibleSamples(std::size_t series) const
{
    return Thinned(FScene.data.series[series].samples, FScene.times, static_cast<int>(FSize.width()));
}

double TChartPainter::DepthOf(std::size_t series) const
{
    return (static_cast<double>(series) + 0.5) / static_cast<double>(FScene.data.series.size());
}

QPointF TChartPainter::InPlot(const Sample& sample) const
{
    return {std::clamp(FScene.times.ShareOf(sample.time), -FarOutside, FarOutside),
            std::clamp(FScene.values.ShareOf(sample.value), -FarOutside, FarOutside)};
}

double TChartPainter::BaseLine() const
{
    return FScene.values.Span() > 0 ? std::clamp(FScene.values.ShareOf(0), 0.0, 1.0) : 0;
}

std::vector<QRectF> TChartPainter::Bars(std::size_t series, const std::vector<Sample>& samples) const
{
    // The bars of one time stand side by side, unless depth parts them.
    const double places = FScene.view.enabled ? 1 : static_cast<double>(FScene.data.series.size());
    const double place = FScene.view.enabled ? 0 : static_cast<double>(series);
    const double width = BarFill / std::max<double>(ValueTicks, static_cast<double>(samples.size())) / places;
    std::vector<QRectF> bars;
    for (const Sample& sample : samples) {
        const QPointF top = InPlot(sample);
        const double left = top.x() + (place - places / 2) * width;
        bars.push_back(QRectF(QPointF(left, BaseLine()), QPointF(left + width, top.y())).normalized());
    }
    return bars;
}

void TChartPainter::Paint(QPainter& painter) const
{
    painter.setFont(FFont);
    painter.fillRect(QRectF(QPointF(), FSize), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, FScene.view.enabled);
    PaintWalls(painter);
    PaintValueAxis(painter);
    PaintTimeAxis(painter);
    const std::size_t count = FScene.data.series.size();
    for (std::size_t turn = 0; turn < count; ++turn)
        PaintSeries(painter, FProject.IsSeenFromBehind() ? turn : count - 1 - turn);
    PaintLegend(painter);
}

void TChartPainter::PaintWalls(QPainter& painter) const
{
    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::NoBrush);
    if (!FScene.view.enabled || FScene.view.walls)
        painter.drawPolygon(FProject.Plane(1).map(QPolygonF(QRectF(0, 0, 1, 1))));
    if (!FScene.view.enabled || !FScene.view.walls)
        return;
    painter.setBrush(WallColour);
    painter.drawPolygon(QPolygonF({FProject(0, 0), FProject(0, 1), FProject(0, 1, 1), FProject(0, 0, 1)}));
    painter.drawPolygon(QPolygonF({FProject(0, 0), FProject(1, 0), FProject(1, 0, 1), FProject(0, 0, 1)}));
}

void TChartPainter::PaintValueAxis(QPainter& painter) const
{
    for (const double value : Ticks(FScene.values, ValueTicks, RoundStep)) {
        const double y = FScene.values.ShareOf(value);
        painter.setPen(GridColour);
        painter.drawPolyline(QPolygonF({FProject(0, y), FProject(0, y, 1), FProject(1, y, 1)}));
        painter.setPen(Qt::black);
        DrawTextAt(painter, FProject(0, y) - QPointF(Gap, 0), Qt::AlignRight | Qt::AlignVCenter,
                   FormatGeneral(value, ValueDigits));
    }
    painter.drawLine(FProject(0, 0), FProject(0, 1));

    painter.save();
    QFont titleFont = FFont;
    titleFont.setFamily("Arial");
    painter.setFont(titleFont);
    painter.setPen(Qt::blue);
    painter.translate(Gap, PlotRoom().center().y());
    painter.rotate(-90);
    DrawTextAt(painter, {}, Qt::AlignHCenter | Qt::AlignTop, FScene.valueTitle);
    painter.restore();
}

void TChartPainter::PaintTimeAxis(QPainter& painter) const
{
    const double labelWidth = FMetrics.size(0, TimeLabel(FScene.times.max).join('\n')).width() + 3 * Gap;
    const int most = static_cast<int>(QLineF(FProject(0, 0), FProject(1, 0)).length() / labelWidth);
    for (const double time : Ticks(FScene.times, std::max(FewestTimeTicks, most), RoundTimeStep)) {
        const double x = FScene.times.ShareOf(time);
        painter.setPen(GridColour);
        painter.drawPolyline(QPolygonF({FProject(x, 0), FProject(x, 0, 1), FProject(x, 1, 1)}));
        painter.setPen(Qt::black);
        DrawTextAt(painter, FProject(x, 0) + QPointF(0, Gap), Qt::AlignHCenter | Qt::AlignTop,
                   TimeLabel(time).join('\n'));
    }
    painter.drawLine(FProject(0, 0), FProject(1, 0));
}

void TChartPainter::PaintSeries(QPainter& painter, std::size_t series) const
{
    const std::vector<Sample> samples = VisibleSamples(series);
    const QTransform plane = FProject.Plane(DepthOf(series));
    QColor colour = FScene.data.series[series].colour;
    QPolygonF line;
    for (const Sample& sample : samples)
        line << InPlot(sample);

    painter.save();
    // A little wider than the plot, to hold the marks on its edges.
    const QMarginsF spare = QMarginsF(1 / FSize.width(), 1 / FSize.height(), 1 / FSize.width(), 1 / FSize.height());
    QPainterPath plot;
    plot.addRect(QRectF(0, 0, 1, 1) + 2 * MarkSize * spare);
    painter.setClipPath(plane.map(plot));
    painter.setPen(colour);
    painter.setBrush(colour);
    if (FScene.style == ChartStyle::Bar) {
        for (const QRectF& bar : Bars(series, samples))
            painter.drawConvexPolygon(plane.map(QPolygonF(bar)));
        painter.restore();
        return;
    }
    const QPolygonF points = plane.map(line);
    painter.drawPolyline(points);
    if (FScene.style == ChartStyle::Line) {
        for (const QPointF& point : points)
            painter.drawRect(QRectF(point - QPointF(MarkSize, MarkSize) / 2, QSizeF(MarkSize, MarkSize)));
    } else if (!line.isEmpty()) {
        colour.setAlpha(AreaAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        line += {QPointF(line.last().x(), BaseLine()), QPointF(line.first().x(), BaseLine())};
        painter.drawPolygon(plane.map(line));
    }
    painter.restore();
}

void TChartPainter::PaintLegend(QPainter& painter) const
{
    const double swatch = FMetrics.ascent();
    const auto widthOf = [&](const Series& series) {
        return swatch + FMetrics.horizontalAdvance(series.title) + 3 * Gap;
    };
    QPointF place(FSize.width() / 2, FSize.height() - Gap - FMetrics.height());
    for (const Series& series : FScene.data.series)
        place.rx() -= widthOf(series) / 2;
    painter.setPen(Qt::black);
    for (const Series& series : FScene.data.series) {
        painter.fillRect(QRectF(place, QSizeF(swatch, swatch)), series.colour);
        painter.drawText(place + QPointF(swatch + Gap / 2, swatch - 1), series.title);
        place.rx() += widthOf(series);
    }
}

std::optional<Sample> TChartPainter::PlaceAt(QPointF point) const
{
    if (!FProject.Plane(0).isInvertible())
        return std::nullopt;
    const QPointF share = FProject.Plane(0).inverted().map(point);
    return Sample{FScene.times.At(share.x()), FScene.values.At(share.y())};
}

std::optional<Sample> TChartPainter::SampleAt(QPointF point) const
{
    std::optional<Sample> nearest;
    double nearestDistance = ClickTolerance;
    const auto offer = [&](const Sample& sample, double distance) {
        if (distance < nearestDistance) {
            nearest = sample;
            nearestDistance = distance;
        }
    };
    for (std::size_t series = 0; series < FScene.data.series.size(); ++series) {
        const std::vector<Sample> samples = VisibleSamples(series);
        const std::vector<QRectF> bars = Bars(series, samples);
        const QTransform plane = FProject.Plane(DepthOf(series));
        const auto covers = [&](const QPolygonF& shape) {
            return plane.map(shape).containsPoint(point, Qt::OddEvenFill);
        };
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const Sample& next = samples[std::min(k + 1, samples.size() - 1)];
            const QPointF from = InPlot(samples[k]);
            const QPointF to = InPlot(next);
            if (FScene.style == ChartStyle::Bar) {
                const QPointF foot(from.x(), BaseLine());
                offer(samples[k], covers(bars[k]) ? 0 : 1 + DistanceToSegment(point, plane.map(foot), plane.map(from)));
                continue;
            }
            const bool firstIsNearer = QLineF(point, plane.map(from)).length() <= QLineF(point, plane.map(to)).length();
            const Sample& sample = firstIsNearer ? samples[k] : next;
            offer(sample, DistanceToSegment(point, plane.map(from), plane.map(to)));
            const QPolygonF beneath({from, to, QPointF(to.x(), BaseLine()), QPointF(from.x(), BaseLine())});
            if (FScene.style == ChartStyle::Area && covers(beneath))
                offer(sample, ClickTolerance - 1);
        }
    }
    return nearest;
}

} // namespace telvo::chart
