#include "platform/tables/field_value.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace telvo {

int FieldValue::ToInt() const
{
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(ToInt64(), Limits::min(), Limits::max()));
}

std::int64_t FieldValue::ToInt64() const
{
    if (const auto* integer = std::get_if<std::int64_t>(&FValue))
        return *integer;
    const double number = ToDouble();
    return std::abs(number) < 0x1p63 ? static_cast<std::int64_t>(number) : 0;
}

double FieldValue::ToDouble() const
{
    if (const auto* number = std::get_if<double>(&FValue))
        return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&FValue))
        return static_cast<double>(*integer);
    if (const auto* flag = std::get_if<bool>(&FValue))
        return *flag;
    if (const auto* text = std::get_if<QString>(&FValue))
        return text->toDouble();
    return 0;
}

QString FieldValue::ToText() const
{
    if (const auto* text = std::get_if<QString>(&FValue))
        return *text;
    if (const auto* time = std::get_if<DateTime>(&FValue))
        return time->ToIso();
    if (Is<double>())
        return QString::number(ToDouble(), 'g', QLocale::FloatingPointShortest);
    return IsNull() ? QString() : QString::number(ToInt64());
}

std::optional<DateTime> FieldValue::ToDateTime() const
{
    if (const auto* time = std::get_if<DateTime>(&FValue))
        return *time;
    if (const auto* text = std::get_if<QString>(&FValue))
        return DateTime::FromIso(*text);
    return std::nullopt;
}

} // namespace telvo
