#include "mimic/model/property.h"

#include "mimic/model/component.h"
#include "platform/core/result.h"

namespace telvo::mimic {

namespace {

bool Fits(const Property& property, const Value& value)
{
    const auto* number = std::get_if<std::int32_t>(&value);
    switch (property.kind) {
    case PropertyKind::Boolean:
        return std::holds_alternative<bool>(value);
    case PropertyKind::Integer:
    case PropertyKind::Color:
        return number;
    case PropertyKind::Enumeration:
        return number && property.NameOf(*number);
    case PropertyKind::Set:
        return number && *number >> property.names.size() == 0;
    case PropertyKind::Float:
        return std::holds_alternative<double>(value);
    case PropertyKind::String:
        return std::holds_alternative<QString>(value);
    case PropertyKind::Binary:
        return std::holds_alternative<QByteArray>(value);
    case PropertyKind::Reference: {
        const auto* target = std::get_if<TComponent*>(&value);
        return target && (!*target || (*target)->Class().InheritsFrom(property.referenceClass()));
    }
    case PropertyKind::Object: {
        const auto* object = std::get_if<TPersistent*>(&value);
        return object && *object && (*object)->Class().InheritsFrom(property.referenceClass());
    }
    }
    return false;
}

} // namespace

void Property::Set(TPersistent& object, const Value& value) const
{
    if (!write)
        throw Exception("Property " + name + " is read-only");
    if (!Fits(*this, value))
        throw Exception("Invalid value for property " + name);
    write(object, value);
}

std::optional<QString> Property::NameOf(std::int32_t number) const
{
    const auto found = std::ranges::find(names, number, &NamedNumber::number);
    return found == names.end() ? std::nullopt : std::optional<QString>(found->name);
}

std::optional<std::int32_t> Property::NumberOf(const QString& valueName) const
{
    for (const NamedNumber& named : names) {
        if (valueName.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.number;
    }
    return std::nullopt;
}

Property Property::NotStored() &&
{
    stored = [](const TPersistent&) { return false; };
    return std::move(*this);
}

Property Property::EditedAs(const QString& editorName) &&
{
    editor = editorName;
    return std::move(*this);
}

Property Property::Names(std::span<const char* const> valueNames) &&
{
    for (const char* valueName : valueNames)
        names.push_back({valueName, static_cast<std::int32_t>(names.size())});
    return std::move(*this);
}

Property Property::SetOf(std::span<const char* const> memberNames) &&
{
    kind = PropertyKind::Set;
    return std::move(*this).Names(memberNames);
}

Property Property::NamedNumbers(std::span<const NamedNumber> numbers) &&
{
    names.assign(numbers.begin(), numbers.end());
    return std::move(*this);
}

} // namespace telvo::mimic
