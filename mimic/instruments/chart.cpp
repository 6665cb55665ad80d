#include "mimic/instruments/chart.h"

#include <QPainter>

#include <cmath>

namespace telvo::mimic {

using namespace std::chrono_literals;

namespace {

constexpr int ValueDivisions = 4;
constexpr int Gap = 4;
constexpr double FillOpacity = 0.5;

Duration SpanOf(double days)
{
    constexpr double Shortest = 1.0 / (24 * 60 * 60);
    constexpr double Longest = 3650;
    const std::chrono::duration<double, std::chrono::days::period> span(days > Shortest ? std::min(days, Longest)
                                                                                        : Shortest);
    return std::chrono::duration_cast<Duration>(span);
}

} // namespace

void TChart::AddSample(int curve, double value)
{
    if (curve >= std::ssize(FCurves) || !std::isfinite(value))
        return;
    std::deque<Sample>& samples = FCurves[curve];
    samples.push_back({Clock::Now(), value});
    if (std::ssize(samples) > FSettings.bufferSize)
        samples.pop_front();
}

void TChart::Clear()
{
    for (std::deque<Sample>& samples : FCurves)
        samples.clear();
}

CurveStatistics TChart::StatisticsOf(int curve) const
{
    if (curve >= std::ssize(FCurves) || FCurves[curve].empty())
        return {};
    const std::deque<Sample>& samples = FCurves[curve];
    const auto [least, most] = std::ranges::minmax(samples, {}, &Sample::value);
    double sum = 0;
    for (const Sample& sample : samples)
        sum += sample.value;
    return {least.value, most.value, sum / samples.size()};
}

void TChart::SetPaused(bool paused)
{
    FPausedAt = paused ? std::optional(Clock::Now()) : std::nullopt;
}

void TChart::Draw(QPainter& painter, const QRect& area, double days) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    int labelWidth = 0;
    for (int division = 0; division <= ValueDivisions; ++division)
        labelWidth = std::max(
            labelWidth, metrics.horizontalAdvance(ScaleLabel(FSettings.range, double(division) / ValueDivisions)));
    const int margin = metrics.height() + Gap;
    const QRect track = area.adjusted(labelWidth + 2 * Gap, margin, -2 * Gap, -margin);
    const Window window{FPausedAt.value_or(Clock::Now()), SpanOf(days)};
    painter.fillRect(area, ToQColor(FSettings.backColor));
    if (!track.isEmpty()) {
        painter.fillRect(track, ToQColor(FSettings.trackColor));
        DrawScales(painter, area, track, window);
    }
    DrawCaption(painter, area, FSettings.title);

    painter.setClipRect(track);
    for (std::size_t curve = 0; curve < FCurves.size() && !track.isEmpty(); ++curve) {
        QPolygonF trace = Trace(FCurves[curve], track, window);
        if (trace.isEmpty())
            continue;
        QColor color = ToQColor(FSettings.curveColors[curve]);
        painter.setPen(color);
        painter.drawPolyline(trace);
        painter.drawPoint(trace.last());
        if (FSettings.fill) {
            trace << QPointF(trace.last().x(), track.bottom() + 1) << QPointF(trace.first().x(), track.bottom() + 1);
            color.setAlphaF(FillOpacity);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawPolygon(trace);
        }
    }
}

void TChart::DrawScales(QPainter& painter, const QRect& area, const QRect& track, const Window& window) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    const QPen ink = painter.pen();
    const auto drawGridLine = [&](const QLine& line) {
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.drawLine(line);
        painter.setPen(ink);
    };
    for (int division = 0; division <= ValueDivisions; ++division) {
        const int y = track.bottom() - (track.height() - 1) * division / ValueDivisions;
        drawGridLine({track.left(), y, track.right(), y});
        DrawLabel(painter, area, QPointF((area.left() + track.left()) / 2.0, y),
                  ScaleLabel(FSettings.range, double(division) / ValueDivisions));
    }
    const QString format = window.span > 24h ? "M/d HH:mm" : "HH:mm:ss";
    const int divisions = std::max(1, track.width() / (2 * metrics.horizontalAdvance("00:00:00") + 1));
    const DateTime end = Clock::WallTime() - Clock::Since(window.end);
    for (int division = 0; division <= divisions; ++division) {
        const int x = track.right() - (track.width() - 1) * division / divisions;
        const DateTime time =
            end - std::chrono::duration_cast<std::chrono::milliseconds>(window.span / divisions * division);
        drawGridLine({x, track.top(), x, track.bottom()});
        DrawLabel(painter, area, QPointF(x, area.bottom()), time.ToQDateTime().toString(format));
    }
}

QPolygonF TChart::Trace(const std::deque<Sample>& samples, const QRect& track, const Window& window) const
{
    const Duration perPixel = window.span / std::max(track.width() - 1, 1);
    const auto pointAt = [&](double x, double value) {
        const double height = FSettings.type == TDataType::dtLogical ? value != 0 : FSettings.range.Fraction(value);
        return QPointF(x, track.bottom() - height * (track.height() - 1));
    };
    // The last sample before the window brings the curve in from the left edge.
    auto sample = std::ranges::lower_bound(samples, window.end - window.span, {}, &Sample::time);
    if (sample != samples.begin())
        --sample;
    const auto end = std::ranges::upper_bound(samples, window.end, {}, &Sample::time);

    QPolygonF trace;
    while (sample < end) {
        const auto column = (window.end - sample->time) / perPixel;
        const auto next = std::ranges::upper_bound(sample, end, window.end - perPixel * column, {}, &Sample::time);
        const double x = track.right() - double(column);
        if (FSettings.type != TDataType::dtAnalog && !trace.isEmpty())
            trace << QPointF(x, trace.last().y());
        trace << pointAt(x, sample->value);
        if (next - sample > 1) {
            const auto [least, most] = std::ranges::minmax(std::ranges::subrange(sample, next), {}, &Sample::value);
            trace << pointAt(x, least.value) << pointAt(x, most.value) << pointAt(x, std::prev(next)->value);
        }
        sample = next;
    }
    return trace;
}

} // namespace telvo::mimic
