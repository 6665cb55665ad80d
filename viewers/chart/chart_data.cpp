#include "viewers/chart/chart_data.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace telvo::chart {
namespace {

constexpr Qt::GlobalColor Colours[] = {Qt::blue,     Qt::red,   Qt::darkGreen, Qt::darkMagenta,
                                       Qt::darkCyan, Qt::green, Qt::darkGray,  Qt::black};
constexpr qsizetype LegendCharacters = 80;

void Widen(std::optional<Range>& range, double value)
{
    range = range ? Range{std::min(range->min, value), std::max(range->max, value)} : Range{value, value};
}

} // namespace

ChartData ReadChartData(const viewers::ResultSet& result)
{
    const FieldDefs& fields = result.rows.Fields();
    const qsizetype count = std::min(std::ssize(fields) - 1, std::ssize(Colours));
    ChartData data;
    for (qsizetype k = 0; k < count; ++k)
        data.series.push_back({fields[k + 1].name.right(LegendCharacters / count), Colours[k]});

    std::optional<Range> times;
    std::optional<Range> values;
    result.ForEach([&](const TTableRecord& record) {
        const double time = record[0].ToDateTime().value_or(DateTime()).ToDays();
        Widen(times, time);
        for (qsizetype k = 0; k < count; ++k) {
            const FieldValue& value = record[k + 1];
            if (!std::isfinite(value.ToDouble()))
                continue;
            Widen(values, value.ToDouble());
            if (!value.IsNull())
                data.series[k].samples.push_back({time, value.ToDouble()});
        }
    });
    data.times = times.value_or(Range());
    data.values = values.value_or(Range());
    return data;
}

std::vector<Sample> Thinned(std::span<const Sample> samples, const Range& times, int columns)
{
    auto next = std::ranges::lower_bound(samples, times.min, {}, &Sample::time);
    auto end = std::ranges::upper_bound(samples, times.max, {}, &Sample::time);
    next -= next != samples.begin();
    end += end != samples.end();

    const auto columnOf = [&](const Sample& sample) { return std::floor(times.ShareOf(sample.time) * columns); };
    std::vector<Sample> kept;
    while (next < end) {
        const double column = columnOf(*next);
        const auto beyond = std::find_if(next + 1, end, [&](const Sample& later) { return columnOf(later) != column; });
        const auto [lowest, highest] = std::ranges::minmax_element(next, beyond, {}, &Sample::value);
        for (const auto sample : std::set{next, lowest, highest, beyond - 1})
            kept.push_back(*sample);
        next = beyond;
    }
    return kept;
}

} // namespace telvo::chart
