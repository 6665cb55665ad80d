#pragma once

#include "common/uaf/uaf_address.h"

#include <QStringView>

#include <optional>

// The addresses that mimic screens and ladder programs accept.

namespace telvo {

/// Both ends are included.
struct UafRange {
    int minimum = 0;
    int maximum = 0;

    constexpr bool Contains(int number) const { return number >= minimum && number <= maximum; }
};

struct UafLimits {
    UafRange first;
    UafRange second;
};

/// The position of a letter, in either case, in "IOTNBVCGAD".
std::optional<int> UafSourceIndex(QChar letter);

/// The numbers that a source has; empty ranges for `Unassigned`.
UafLimits UafLimitsOf(UafSource source);

/// The strict reading: a letter and two numbers within its limits, set apart by commas. Blanks and letter
/// case do not count, a number may be hexadecimal after "$", and what follows a third comma is ignored.
std::optional<UafAddress> ParseUaf(QStringView text);

inline bool ValidateUaf(QStringView text)
{
    return ParseUaf(text).has_value();
}

} // namespace telvo
