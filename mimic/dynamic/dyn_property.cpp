#include "mimic/dynamic/dyn_property.h"

#include "mimic/model/published.h"
#include "platform/core/number_text.h"

#include <cmath>

namespace telvo::mimic {

using enum TDynPropertyType;

namespace {

constexpr const char* PropTypeNames[] = {"dpFloat", "dpInteger", "dpString"};

std::optional<TDynPropertyType> TypeOf(const Property& property)
{
    switch (property.kind) {
    case PropertyKind::Float:
        return dpFloat;
    case PropertyKind::Boolean:
    case PropertyKind::Integer:
    case PropertyKind::Color:
    case PropertyKind::Enumeration:
        return dpInteger;
    case PropertyKind::String:
        return dpString;
    default:
        return std::nullopt;
    }
}

} // namespace

const TClass& TDynProperty::StaticClass()
{
    using Self = TDynProperty;
    using P = Published<Self>;
    static const TClass type =
        P::Class("TDynProperty", nullptr,
                 {
                     P::Access("PropType", &Self::FPropType, &Self::SetPropType).Names(PropTypeNames),
                     P::Field("PropName", &Self::PropName),
                     P::Access("PropValue", &Self::PropValue, &Self::SetPropValue),
                 });
    return type;
}

void TDynProperty::SetPropType(TDynPropertyType type)
{
    FPropType = type;
    Unbind();
}

void TDynProperty::SetPropValue(const QString& text)
{
    PropValue = text;
    if (OnValueSet)
        OnValueSet();
}

const Property* TDynProperty::Binding() const
{
    const Property* property = FTarget ? FTarget->Class().FindProperty(PropName) : nullptr;
    return property && TypeOf(*property) == FPropType ? property : nullptr;
}

QStringList TDynProperty::FittingProperties() const
{
    QStringList names;
    if (FTarget) {
        for (const Property& property : FTarget->Class().Properties()) {
            if (TypeOf(property) == FPropType)
                names += property.name;
        }
    }
    return names;
}

std::optional<double> TDynProperty::ReadNumber() const
{
    const Property* property = Binding();
    if (!property)
        return std::nullopt;
    return std::visit(
        []<typename T>(const T& value) -> std::optional<double> {
            if constexpr (std::is_arithmetic_v<T>)
                return value;
            else if constexpr (std::is_same_v<T, QString>)
                return ParseFloat(value);
            else
                return std::nullopt;
        },
        property->read(*FTarget));
}

QString TDynProperty::ReadText() const
{
    const Property* property = Binding();
    if (!property)
        return {};
    if (FPropType == dpString)
        return std::get<QString>(property->read(*FTarget));
    const double number = ReadNumber().value_or(NAN);
    return std::isfinite(number) ? FormatText("%f", number) : "*****";
}

Value TDynProperty::ParsedValue(int fallback) const
{
    if (FPropType == dpFloat)
        return ParseFloat(PropValue).value_or(fallback);
    if (FPropType == dpInteger)
        return ParseInteger(PropValue).value_or(fallback);
    return PropValue;
}

void TDynProperty::Write(const Value& value) const
{
    const Property* property = Binding();
    if (!property || !property->write)
        return;
    const THold hold(*FTarget);
    if (property->kind == PropertyKind::Boolean)
        property->Set(*FTarget, std::get<std::int32_t>(value) != 0);
    else if (property->kind != PropertyKind::Enumeration || property->NameOf(std::get<std::int32_t>(value)))
        property->Set(*FTarget, value);
}

void TDynLink::SetTarget(TComponent* target)
{
    FTarget = target;
    if (!target) {
        Main.Unbind();
        Index.Unbind();
    }
}

void TDynLink::Write(const Value& value) const
{
    if (!Main.IsBound())
        return;
    const TDynPropertyType type = Main.PropType();
    WriteIndex();
    // The selector's setter may have waited, and the link been edited meanwhile.
    if (Main.PropType() == type)
        Main.Write(value);
}

void ClearDynReferences(const TComponent& screen, const TComponent& removed)
{
    for (TComponent* component : screen.Components()) {
        for (const Property& property : component->Class().Properties()) {
            if (property.editor == DynComponentEditor && std::get<TComponent*>(property.read(*component)) == &removed)
                property.Set(*component, static_cast<TComponent*>(nullptr));
        }
    }
}

} // namespace telvo::mimic
