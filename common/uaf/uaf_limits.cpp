#include "common/uaf/uaf_limits.h"

#include "platform/core/number_text.h"

#include <QStringList>

#include <array>

namespace telvo {
namespace {

constexpr auto UafRangeTable = std::to_array<UafLimits>({
    {{0, 15}, {0, 15}},  // I
    {{0, 15}, {0, 7}},   // O
    {{0, 63}, {0, 4}},   // T
    {{0, 63}, {0, 6}},   // N
    {{0, 255}, {0, 15}}, // B
    {{0, 127}, {0, 0}},  // V
    {{0, 1024}, {0, 0}}, // C: one more than a unit has, but stored screens and programs may name it
    {{0, 3}, {0, 19}},   // G
    {{0, 63}, {0, 0}},   // A
    {{0, 15}, {0, 255}}, // D
});

constexpr UafRange NoNumbers = {0, -1};

std::optional<int> IndexOf(UafSource source)
{
    const int index = static_cast<int>(source) - static_cast<int>(UafSource::Input);
    return index >= 0 && index < std::ssize(UafRangeTable) ? std::optional(index) : std::nullopt;
}

std::optional<int> NumberWithin(QStringView field, UafRange range)
{
    // Blanks are gone by now, and other white space is no part of a number.
    const auto number = field == field.trimmed() ? ParseInteger(field) : std::nullopt;
    return number && range.Contains(*number) ? number : std::nullopt;
}

} // namespace

std::optional<int> UafSourceIndex(QChar letter)
{
    return IndexOf(UafSourceOf(letter).value_or(UafSource::Unassigned));
}

UafLimits UafLimitsOf(UafSource source)
{
    const auto index = IndexOf(source);
    return index ? UafRangeTable[*index] : UafLimits{NoNumbers, NoNumbers};
}

std::optional<UafAddress> ParseUaf(QStringView text)
{
    const QStringList fields = text.toString().remove(' ').split(',');
    if (fields.size() < 3 || fields[0].size() != 1)
        return std::nullopt;
    const UafSource source = UafSourceOf(fields[0].front()).value_or(UafSource::Unassigned);
    const UafLimits limits = UafLimitsOf(source);
    const auto first = NumberWithin(fields[1], limits.first);
    const auto second = NumberWithin(fields[2], limits.second);
    if (!first || !second)
        return std::nullopt;
    return UafAddress{source, *first, *second};
}

} // namespace telvo
