#include "manager/link/registers/point_texts.h"

#include "manager/link/registers/value_texts.h"
#include "platform/core/bytes.h"

#include <span>

namespace telvo::manager {

namespace {

const QString NoSuchPoint = "Error";
const QString NoValue = "error";

// A timer's or counter's register. Its parts are numbered: first the flags, then the preset and the value.
constexpr int FlagsOffset = 1;
constexpr int PresetOffset = 2;
constexpr int ValueOffset = 4;

struct FlagTexts {
    const char* set = "True";
    const char* clear = "False";
};
constexpr FlagTexts TimerFlags[] = {{"Enabled", "Disabled"}, {"Running", "Stopped"}, {}};
constexpr FlagTexts CounterFlags[5] = {};

template <typename Number>
std::optional<int> PartValue(const Bytes& bytes, int flagCount, int part)
{
    if (part < flagCount)
        return bytes[FlagsOffset] >> part & 1;
    if (part > flagCount + 1)
        return std::nullopt;
    return ReadBigEndian<Number>(bytes, part == flagCount ? PresetOffset : ValueOffset);
}

QString PartText(const TTelvoMap& map, const TUAF& point, std::span<const FlagTexts> flags = {})
{
    const std::optional<int> value = LadderPartValue(map, point);
    if (!value)
        return NoValue;
    if (point.Number2 >= std::ssize(flags))
        return QString::number(*value);
    return *value ? flags[point.Number2].set : flags[point.Number2].clear;
}

QString AlarmStatusText(const TRegClass& status)
{
    const int code = status.AsInteger();
    return AlarmStatusTexts().value(code, QString::number(code));
}

PointType TypeOf(const TTelvoMap& map, int point)
{
    return static_cast<PointType>(map[reg::PointType(point)].AsInteger());
}

bool IsDigital(PointType type)
{
    return type == PointType::Closure || type == PointType::RelayOutput;
}

bool IsOn(const TTelvoMap& map, int point)
{
    return map[reg::PointRealValue(point)].AsFloat() != 0;
}

bool HasCustomLabel(const TTelvoMap& map, int point)
{
    return map[reg::PointLabel(point)].AsInteger() == CustomPointLabel;
}

QString LabelOf(const TTelvoMap& map, int point)
{
    if (HasCustomLabel(map, point))
        return map[reg::PointUnits(point)].AsString();
    return PointLabelTexts().value(map[reg::PointLabel(point)].AsInteger(), "unknown");
}

/// The half of a label such as "Open/Closed" that applies; nothing for a label without halves.
std::optional<QString> StateOf(const QString& label, bool on)
{
    const qsizetype slash = label.indexOf('/');
    if (slash < 1)
        return std::nullopt;
    return on ? label.mid(slash + 1) : label.left(slash);
}

} // namespace

std::optional<int> LadderPartValue(const TTelvoMap& map, const TUAF& point)
{
    if (point.ValueRegister == reg::None)
        return std::nullopt;
    const TRegClass& value = map[point.ValueRegister];
    switch (point.Category) {
    case UafSource::Timer:
        return PartValue<std::uint16_t>(value.GetBytes(), std::size(TimerFlags), point.Number2);
    case UafSource::Counter:
        return PartValue<std::int16_t>(value.GetBytes(), std::size(CounterFlags), point.Number2);
    case UafSource::Bit:
        return value.AsInteger() >> point.Number2 & 1;
    default:
        return std::nullopt;
    }
}

QString UafValueText(const TTelvoMap& map, std::int32_t code)
{
    const TUAF* const point = map.FindUaf(code);
    if (!point)
        return NoSuchPoint;
    switch (point->Category) {
    case UafSource::Unassigned:
        return NoValue;
    case UafSource::Input:
    case UafSource::Output:
        return IOPointValueText(map, reg::PointValues.ElementOf(point->ValueRegister).value());
    case UafSource::Timer:
        return PartText(map, *point, TimerFlags);
    case UafSource::Counter:
        return PartText(map, *point, CounterFlags);
    case UafSource::Bit:
        return PartText(map, *point);
    case UafSource::Alarm:
        return AlarmStatusText(map[point->ValueRegister]);
    default:
        return map[point->ValueRegister].AsString();
    }
}

QString UafDescriptionText(const TTelvoMap& map, std::int32_t code)
{
    const TUAF* const point = map.FindUaf(code);
    if (!point || point->ValueRegister == reg::None)
        return NoSuchPoint;
    if (const auto ioPoint = reg::PointValues.ElementOf(point->ValueRegister))
        return map[reg::PointName(*ioPoint)].AsString();
    return map[point->ValueRegister].AsString();
}

QString IOPointValueText(const TTelvoMap& map, int point)
{
    if (!reg::PointValues.HasElement(point))
        return NoSuchPoint;
    const PointType type = TypeOf(map, point);
    if (type == PointType::None || type == PointType::NormallyOpen)
        return {};

    const QString forced = map[reg::PointForcedStatus(point)].AsInteger() >= PointForced ? "*" : "";
    const QString number = IOPointRealValueText(map, point) + forced;
    if (type == PointType::RunTime)
        return number;
    const QString label = LabelOf(map, point);
    // In the units of a measurement, such as "gal/hr", a slash does not part two states.
    const bool isUnit = !IsDigital(type) && HasCustomLabel(map, point);
    const QString shown = isUnit ? label : StateOf(label, IsOn(map, point)).value_or(label);
    return IsDigital(type) ? shown + forced : number + ' ' + shown;
}

QString IOPointUnitsText(const TTelvoMap& map, int point)
{
    if (!reg::PointValues.HasElement(point))
        return NoSuchPoint;
    const PointType type = TypeOf(map, point);
    if (type == PointType::RunTime)
        return "Seconds";

    const QString label = LabelOf(map, point);
    const bool on = IsOn(map, point);
    const std::optional<QString> state = StateOf(label, on);
    return IsDigital(type) && state ? *state + (on ? "=1.00" : "=0.00") : label;
}

QString IOPointRealValueText(const TTelvoMap& map, int point)
{
    return reg::PointValues.HasElement(point) ? map[reg::PointRealValue(point)].AsString() : NoSuchPoint;
}

} // namespace telvo::manager
