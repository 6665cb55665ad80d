#pragma once

#include "platform/core/date_time.h"

#include <QString>

#include <cstdint>

namespace telvo::manager {

/// Units count seconds since 1998-01-01 00:00, local time.
DateTime UnitSecondsToDateTime(std::uint32_t seconds);
/// To the nearest second, and held within what a unit can count.
std::uint32_t DateTimeToUnitSeconds(DateTime time);

/// Only the ASCII letters and digits of `text`, for the name of a unit's directory.
QString AlphaNumOnly(const QString& text);

QString BoolToText(bool value);

/// Completes whichever side is zero: a zero `value` from the bytes, or two zero bytes from the value.
void SplitWord(std::int32_t& value, std::uint8_t& high, std::uint8_t& low);

} // namespace telvo::manager
