#include "common/uaf/uaf_code.h"

#include "platform/core/number_text.h"

namespace telvo {
namespace {

constexpr int CategoryShift = 28;
constexpr int FirstShift = 12;
constexpr int SecondShift = 4;
constexpr std::uint32_t FirstMask = 0xFFFF;
constexpr std::uint32_t SecondMask = 0xFF;

constexpr qsizetype ShortestText = 5;
constexpr int NoNumber = -1;

int DecimalNumber(QStringView text)
{
    return text.contains('$') ? NoNumber : ParseInteger(text).value_or(NoNumber);
}

} // namespace

std::int32_t UafCodeOf(const UafAddress& address)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(address.source) << CategoryShift |
                                     (address.first & FirstMask) << FirstShift |
                                     (address.second & SecondMask) << SecondShift);
}

UafAddress UafAddressOf(std::int32_t code)
{
    const auto bits = static_cast<std::uint32_t>(code);
    return {.source = static_cast<UafSource>(bits >> CategoryShift),
            .first = static_cast<int>(bits >> FirstShift & FirstMask),
            .second = static_cast<int>(bits >> SecondShift & SecondMask)};
}

std::int32_t StrToUafCode(QStringView text)
{
    const auto source = text.size() < ShortestText ? std::nullopt : UafSourceOf(text.front());
    if (!source)
        return InvalidUafCode;

    const QStringView numbers = text.mid(2);
    const qsizetype comma = numbers.indexOf(',');
    const int first = comma < 0 ? NoNumber : DecimalNumber(numbers.left(comma));
    const int second = source == UafSource::LadderVariable ? 0 : DecimalNumber(numbers.mid(comma + 1));
    return second == NoNumber ? InvalidUafCode : UafCodeOf({*source, first, second});
}

} // namespace telvo
