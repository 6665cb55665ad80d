#pragma once

#include "mimic/instruments/faces.h"
#include "platform/core/clock.h"

#include <QPolygonF>

#include <deque>
#include <vector>

namespace telvo::mimic {

/// Analog samples are joined directly, discrete ones in steps, and logical ones in steps between bottom and top.
enum class TDataType { dtAnalog, dtLogical, dtDiscrete };

struct CurveStatistics {
    double minimum = 0;
    double maximum = 0;
    double average = 0;
};

/// Curves over time, the newest at the right: the face of a running strip chart.
class TChart {
public:
    struct Settings {
        std::vector<TColor> curveColors;
        /// Samples kept of each curve.
        int bufferSize = 100;
        ValueRange range;
        TColor backColor = clYellow;
        TColor trackColor = clLime;
        bool fill = false;
        TDataType type = TDataType::dtAnalog;
        Caption title;
    };

    explicit TChart(Settings settings) : FSettings(std::move(settings)), FCurves(FSettings.curveColors.size()) {}

    const Settings& Look() const { return FSettings; }

    /// Adds a sample of now, unless there is no such curve or the value is not finite.
    void AddSample(int curve, double value);
    void Clear();
    /// Of the samples that are kept; zeros when there are none.
    CurveStatistics StatisticsOf(int curve) const;

    /// A paused chart stands still, and goes on taking samples.
    bool IsPaused() const { return FPausedAt.has_value(); }
    void SetPaused(bool paused);

    /// Shows the last `days`.
    void Draw(QPainter& painter, const QRect& area, double days) const;

private:
    struct Sample {
        Instant time;
        double value;
    };
    /// The time that the track shows.
    struct Window {
        Instant end;
        Duration span;
    };

    void DrawScales(QPainter& painter, const QRect& area, const QRect& track, const Window& window) const;
    /// At most four points for each column of pixels, however many samples there are.
    QPolygonF Trace(const std::deque<Sample>& samples, const QRect& track, const Window& window) const;

    Settings FSettings;
    std::vector<std::deque<Sample>> FCurves;
    std::optional<Instant> FPausedAt;
};

} // namespace telvo::mimic
