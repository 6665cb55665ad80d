#include "common/uaf/uaf_address.h"

#include <algorithm>
#include <array>

namespace telvo {
namespace {

struct SourceTexts {
    char letter;
    const char* name;
};

constexpr auto Sources = std::to_array<SourceTexts>({
    {'-', ""},
    {'I', "Inputs"},
    {'O', "Outputs"},
    {'T', "Timers"},
    {'N', "Counters"},
    {'B', "Bits"},
    {'V', "Ladder Variables"},
    {'C', "C Variables"},
    {'G', "Gas Flow"},
    {'A', "Alarms"},
    {'D', "Diagnostics"},
});

const SourceTexts& TextsOf(UafSource source)
{
    const auto category = static_cast<std::size_t>(source);
    return category < Sources.size() ? Sources[category] : Sources.front();
}

} // namespace

QChar UafLetter(UafSource source)
{
    return QChar::fromLatin1(TextsOf(source).letter);
}

std::optional<UafSource> UafSourceOf(QChar letter)
{
    const auto* const found = std::ranges::find(Sources, letter.toUpper().toLatin1(), &SourceTexts::letter);
    if (found == Sources.end())
        return std::nullopt;
    return static_cast<UafSource>(found - Sources.begin());
}

QString UafSourceName(UafSource source)
{
    return TextsOf(source).name;
}

QString UafAddress::Text() const
{
    return QString(UafLetter(source)) + ',' + QString::number(first) + ',' + QString::number(second);
}

} // namespace telvo
