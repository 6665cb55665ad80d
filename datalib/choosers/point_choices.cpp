#include "datalib/choosers/point_choices.h"

#include <limits>

namespace telvo::datalib {
namespace {

using namespace uaf_filter;

/// A filter bit, and the subtypes of a category that it lets through.
struct FilterRule {
    UafSelectFilter bit;
    UafSource source;
    int firstSubtype = 0;
    int lastSubtype = std::numeric_limits<std::uint16_t>::max();
    UafSelectFilter yieldsTo = 0;
};

constexpr int LastPart = WholeElement - 1;

/// In the order of the categories.
constexpr FilterRule Rules[] = {
    {Inputs, UafSource::Input},
    {Outputs, UafSource::Output},
    {WholeTimers, UafSource::Timer, WholeElement, WholeElement},
    {TimerFlags, UafSource::Timer, 0, 2, WholeTimers},
    {TimerNumbers, UafSource::Timer, 3, 4, WholeTimers | TimerFlags},
    {Timers, UafSource::Timer, 0, LastPart, WholeTimers | TimerFlags | TimerNumbers},
    {WholeCounters, UafSource::Counter, WholeElement, WholeElement},
    {CounterFlags, UafSource::Counter, 0, 4, WholeCounters},
    {CounterNumbers, UafSource::Counter, 5, 6, WholeCounters | CounterFlags},
    {Counters, UafSource::Counter, 0, LastPart, WholeCounters | CounterFlags | CounterNumbers},
    {Bits, UafSource::Bit},
    {LadderVariables, UafSource::LadderVariable},
    {CVariables, UafSource::CVariable},
    {GasFlow, UafSource::GasFlow},
    {GasFlowElement0, UafSource::GasFlow, 0, 0},
    {GasFlowElement6, UafSource::GasFlow, 6, 6},
    {Alarms, UafSource::Alarm},
    {Diagnostics, UafSource::Diagnostic},
};

bool Applies(const FilterRule& rule, UafSelectFilter filter)
{
    return (filter & rule.bit) != 0 && (filter & rule.yieldsTo) == 0;
}

std::vector<PointChoice> PointsOf(const TUAFMap& map, UafSource source, UafSelectFilter filter)
{
    std::vector<PointChoice> points;
    for (int index = 0; index < map.RecordCount(); ++index) {
        const TSharedUAF& record = *map.Record(index);
        const auto admits = [&](const FilterRule& rule) {
            return rule.source == source && Applies(rule, filter) && rule.firstSubtype <= record.Subtype &&
                   record.Subtype <= rule.lastSubtype;
        };
        if (record.Category == static_cast<int>(source) && std::ranges::any_of(Rules, admits))
            points.push_back({index, record.Name.Text(), record.DisplayText()});
    }
    return points;
}

} // namespace

std::vector<CategoryChoices> PointChoices(const TUAFMap& map, UafSelectFilter filter)
{
    std::vector<CategoryChoices> categories;
    for (const FilterRule& rule : Rules) {
        if (Applies(rule, filter) && (categories.empty() || categories.back().source != rule.source))
            categories.push_back({rule.source, PointsOf(map, rule.source, filter)});
    }
    return categories;
}

} // namespace telvo::datalib
