#include "manager/base/core/conversions.h"

#include <algorithm>
#include <limits>

namespace telvo::manager {

using namespace std::chrono_literals;

DateTime UnitSecondsToDateTime(std::uint32_t seconds)
{
    return DateTime::FromUnitTime(seconds);
}

std::uint32_t DateTimeToUnitSeconds(DateTime time)
{
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>((time + 500ms).ToUnitTime(), 0, std::numeric_limits<std::uint32_t>::max()));
}

QString AlphaNumOnly(const QString& text)
{
    QString kept = text;
    return kept.removeIf([](QChar character) { return character.unicode() > 'z' || !character.isLetterOrNumber(); });
}

QString BoolToText(bool value)
{
    return value ? "True" : "False";
}

void SplitWord(std::int32_t& value, std::uint8_t& high, std::uint8_t& low)
{
    if (value == 0) {
        value = high * 256 + low;
    } else if (high == 0 && low == 0) {
        high = static_cast<std::uint8_t>(value / 256);
        low = static_cast<std::uint8_t>(value % 256);
    }
}

} // namespace telvo::manager
