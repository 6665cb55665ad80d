#include "mimic/script/host/variant.h"

#include "mimic/script/host/fault.h"
#include "platform/core/date_text.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

#include <cmath>
#include <utility>

namespace telvo::script {

namespace {

constexpr Integer LargestSize = 16'000'000;
constexpr double IntegerLimit = 0x1p63;

Fault Mismatch(const Variant& value)
{
    return Fault::Of(value.Is<Null>() ? FaultCode::UseOfNull : FaultCode::TypeMismatch);
}

std::optional<Variant> NumberIn(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (const auto whole = ParseInteger64(trimmed.startsWith("&H", Qt::CaseInsensitive) ? '$' + trimmed.mid(2) : text))
        return *whole;
    if (const auto real = ParseFloat(text))
        return *real;
    return std::nullopt;
}

qsizetype ItemCount(const std::vector<TArray::Dimension>& dimensions)
{
    qsizetype items = dimensions.empty() ? 0 : 1;
    for (const TArray::Dimension& dimension : dimensions) {
        if (dimension.count < 0)
            throw Fault::Of(FaultCode::BadSubscript);
        items = CheckedSize(items * CheckedSize(dimension.count));
    }
    return items;
}

} // namespace

qsizetype CheckedSize(Integer size)
{
    if (size < 0 || size > LargestSize)
        throw Fault::Of(size < 0 ? FaultCode::BadArgument : FaultCode::OutOfMemory);
    return size;
}

Variant Variant::ListOf(std::vector<Variant> items)
{
    return std::make_shared<TArray>(std::move(items));
}

bool Variant::ToBool() const
{
    if (const auto* truth = As<bool>())
        return *truth;
    if (const auto* text = As<QString>(); text && (SameText(*text, "True") || SameText(*text, "False")))
        return SameText(*text, "True");
    return ToDouble() != 0;
}

std::optional<Variant> Variant::TryNumber() const
{
    if (Is<Integer>() || Is<double>())
        return *this;
    if (Is<Empty>())
        return 0;
    if (const auto* truth = As<bool>())
        return *truth ? -1 : 0;
    if (const auto* date = As<Date>())
        return date->days;
    if (const auto* object = As<ObjectPtr>(); object && *object)
        return (*object)->DefaultValue();
    return Is<QString>() ? NumberIn(*As<QString>()) : std::nullopt;
}

Variant Variant::ToNumber() const
{
    if (auto number = TryNumber())
        return std::move(*number);
    throw Mismatch(*this);
}

double Variant::ToDouble() const
{
    const Variant number = ToNumber();
    return number.Is<double>() ? *number.As<double>() : double(*number.As<Integer>());
}

Integer Variant::ToInteger() const
{
    const Variant number = ToNumber();
    if (const auto* whole = number.As<Integer>())
        return *whole;
    if (!(std::abs(*number.As<double>()) < IntegerLimit))
        throw Fault::Of(FaultCode::Overflow);
    return RoundHalfEven64(*number.As<double>());
}

std::int32_t Variant::ToInt32() const
{
    const Integer whole = ToInteger();
    if (!std::in_range<std::int32_t>(whole))
        throw Fault::Of(FaultCode::Overflow);
    return std::int32_t(whole);
}

std::optional<DateTime> Variant::TryDateTime() const
{
    const auto* text = As<QString>();
    if (!text) {
        const auto number = TryNumber();
        return number ? std::optional(DateTime::FromDays(number->ToDouble())) : std::nullopt;
    }
    if (const auto iso = DateTime::FromIso(*text))
        return iso;
    if (const auto typed = ParseDateTime(*text))
        return typed;
    const auto time = NumberIn(*text) ? std::nullopt : ParseTime(*text);
    return time ? std::optional(DateTime() + *time) : std::nullopt;
}

DateTime Variant::ToDateTime() const
{
    if (const auto time = TryDateTime())
        return *time;
    throw Mismatch(*this);
}

QString Variant::ToText() const
{
    if (const auto* text = As<QString>())
        return *text;
    if (const auto* whole = As<Integer>())
        return QString::number(*whole);
    if (const auto* real = As<double>())
        return FormatGeneral(*real);
    if (const auto* truth = As<bool>())
        return *truth ? "True" : "False";
    if (Is<Date>()) {
        const DateTime time = ToDateTime();
        return time.Date().IsZero() ? LongTimeText(time) : GeneralDateTimeText(time);
    }
    if (Is<Empty>())
        return {};
    throw Mismatch(*this);
}

const TArray& Variant::ToArray() const
{
    if (!Is<ArrayPtr>())
        throw Fault::Of(FaultCode::TypeMismatch, "an array is needed");
    return **As<ArrayPtr>();
}

TArray& Variant::ToWritableArray()
{
    const TArray& shared = ToArray();
    ArrayPtr& array = std::get<ArrayPtr>(FData);
    if (array.use_count() > 1)
        array = std::make_shared<TArray>(shared);
    return *array;
}

const ObjectPtr& Variant::ToObject() const
{
    if (!Is<ObjectPtr>() || !*As<ObjectPtr>())
        throw Fault::Of(FaultCode::ObjectRequired);
    return *As<ObjectPtr>();
}

TArray::TArray(std::vector<Dimension> dimensions, const Variant& filler)
    : FDimensions(std::move(dimensions)), FItems(ItemCount(FDimensions), filler), FFiller(filler)
{
}

TArray::TArray(std::vector<Variant> items) : FDimensions{{0, std::ssize(items)}}, FItems(std::move(items)) {}

TArray::~TArray()
{
    // A script can nest arrays far deeper than destructors could recurse.
    while (!FItems.empty()) {
        const Variant item = std::move(FItems.back());
        FItems.pop_back();
        if (const auto* inner = item.As<ArrayPtr>(); inner && inner->use_count() == 1) {
            std::ranges::move((*inner)->FItems, std::back_inserter(FItems));
            (*inner)->FItems.clear();
        }
    }
}

void TArray::Resize(std::vector<Dimension> dimensions)
{
    if (!FDimensions.empty() &&
        !std::equal(FDimensions.begin(), FDimensions.end() - 1, dimensions.begin(), dimensions.end() - 1))
        throw Fault::Of(FaultCode::BadSubscript);
    FItems.resize(ItemCount(dimensions), FFiller);
    FDimensions = std::move(dimensions);
}

std::size_t TArray::OffsetOf(std::span<const Integer> indices) const
{
    if (indices.empty() || indices.size() != FDimensions.size())
        throw Fault::Of(FaultCode::BadSubscript);
    Integer offset = 0;
    for (std::size_t place = indices.size(); place-- > 0;) {
        const Dimension& dimension = FDimensions[place];
        if (indices[place] < dimension.first || indices[place] > dimension.Last())
            throw Fault::Of(FaultCode::BadSubscript);
        offset = offset * dimension.count + indices[place] - dimension.first;
    }
    return offset;
}

} // namespace telvo::script
