#pragma once

#include "viewers/core/result_set.h"

#include <QColor>

#include <span>
#include <vector>

namespace telvo::chart {

struct Range {
    double min = 0;
    double max = 0;

    double Span() const { return max - min; }
    /// Where `value` lies, from 0 at the minimum to 1 at the maximum; in the middle of a range without a span.
    double ShareOf(double value) const { return Span() > 0 ? (value - min) / Span() : 0.5; }
    double At(double share) const { return min + share * Span(); }

    bool operator==(const Range&) const = default;
};

struct Sample {
    double time = 0; ///< In days.
    double value = 0;

    bool operator==(const Sample&) const = default;
};

struct Series {
    QString title;
    QColor colour;
    std::vector<Sample> samples; ///< By time. A null gives none.
};

struct ChartData {
    std::vector<Series> series;
    Range times;
    Range values; ///< A null counts as 0.
};

/// A series for each of the first eight fields after the time. Throws when the result cannot be read.
ChartData ReadChartData(const viewers::ResultSet& result);

/// The samples within `times` and their neighbour on either side, thinned to at most four for each of `columns`
/// pixel columns: the first, lowest, highest and last. A line through them covers the same pixels, peaks included.
std::vector<Sample> Thinned(std::span<const Sample> samples, const Range& times, int columns);

} // namespace telvo::chart
