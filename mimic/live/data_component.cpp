#include "mimic/live/data_component.h"

#include <span>

namespace telvo::mimic {

namespace {

/// The bit of the record that a point sets, if any.
std::optional<int> BitOf(const UafAddress& point)
{
    static constexpr int CounterBits[] = {0, 0, 1, 3, 4};
    static constexpr int TimerBits[] = {0, 2, 1};
    const auto byElement = [&](std::span<const int> bits) {
        return point.second < std::ssize(bits) ? std::optional(bits[point.second]) : std::nullopt;
    };
    switch (point.source) {
    case UafSource::Alarm:
    case UafSource::Bit:
    case UafSource::Input:
    case UafSource::Output:
        return 0;
    case UafSource::Counter:
        return byElement(CounterBits);
    case UafSource::Timer:
        return byElement(TimerBits);
    default:
        return std::nullopt;
    }
}

} // namespace

void TLiveValueRec::Store(const UafAddress& point, double value)
{
    values[0] = value;
    if (const std::optional<int> bit = BitOf(point))
        bits[*bit] = value != 0;
}

bool TDataComponent::IsDatapointDefined()
{
    const std::vector<TUAF*> points = DataPoints();
    return !points.empty() && std::ranges::all_of(points, &TUAF::IsDefined);
}

bool MeetsThreshold(double value, TThresholdType type, double threshold)
{
    switch (type) {
    case TThresholdType::ttLT:
        return value < threshold;
    case TThresholdType::ttLE:
        return value <= threshold;
    case TThresholdType::ttEQ:
        return value == threshold;
    case TThresholdType::ttNE:
        return value != threshold;
    case TThresholdType::ttGE:
        return value >= threshold;
    case TThresholdType::ttGT:
        return value > threshold;
    }
    return false;
}

} // namespace telvo::mimic
