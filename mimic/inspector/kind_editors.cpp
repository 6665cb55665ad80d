#include "mimic/inspector/kind_editors.h"

#include "platform/core/number_text.h"
#include "platform/core/result.h"
#include "platform/core/text.h"
#include "platform/ui/choosers.h"

#include <cmath>

namespace telvo::mimic {

namespace {

constexpr int ColorDigits = 8;

template <typename T>
T Required(const std::optional<T>& value, const QString& text)
{
    if (!value)
        throw Exception("Invalid property value " + text);
    return *value;
}

QString FlagText(bool flag)
{
    return flag ? "True" : "False";
}

bool ParseFlag(const QString& text)
{
    if (!SameText(text, "True") && !SameText(text, "False"))
        throw Exception("Invalid property value " + text);
    return SameText(text, "True");
}

QStringList FlagChoices(const EditedProperty& /*edited*/)
{
    return {FlagText(false), FlagText(true)};
}

int NumberOf(const EditedProperty& edited)
{
    return std::get<std::int32_t>(edited.Read());
}

const TComponent& ScreenOf(const TComponent& component)
{
    return component.Owner() ? *component.Owner() : component;
}

QString TextOf(const EditedProperty& edited)
{
    const Property& property = edited.property;
    const Value value = edited.Read();
    switch (property.kind) {
    case PropertyKind::Boolean:
        return FlagText(std::get<bool>(value));
    case PropertyKind::Integer:
    case PropertyKind::Enumeration:
        return property.NameOf(NumberOf(edited)).value_or(QString::number(NumberOf(edited)));
    case PropertyKind::Color:
        return property.NameOf(NumberOf(edited))
            .value_or('$' + FormatHex(std::uint32_t(NumberOf(edited)), ColorDigits));
    case PropertyKind::Set: {
        QStringList members;
        for (const NamedNumber& member : property.names) {
            if (NumberOf(edited) >> member.number & 1)
                members += member.name;
        }
        return '[' + members.join(',') + ']';
    }
    case PropertyKind::Float:
        return FormatGeneral(std::get<double>(value));
    case PropertyKind::String:
        return std::get<QString>(value);
    case PropertyKind::Reference:
        return std::get<TComponent*>(value) ? std::get<TComponent*>(value)->Name() : QString();
    case PropertyKind::Object:
        return '(' + property.referenceClass().Name() + ')';
    default:
        return {};
    }
}

Value ParseValue(const EditedProperty& edited, const QString& typed)
{
    const QString text = typed.trimmed();
    switch (edited.property.kind) {
    case PropertyKind::Boolean:
        return ParseFlag(text);
    case PropertyKind::Enumeration:
        return Required(edited.property.NumberOf(text), text);
    case PropertyKind::Integer:
    case PropertyKind::Color: {
        const std::optional<std::int32_t> named = edited.property.NumberOf(text);
        return Required(named ? named : ParseInteger(text), text);
    }
    case PropertyKind::Float: {
        const std::optional<double> number = ParseFloat(text);
        return Required(number && std::isfinite(*number) ? number : std::nullopt, text);
    }
    case PropertyKind::Reference: {
        TComponent* target = ScreenOf(edited.component).FindComponent(text);
        return Required(target || text.isEmpty() ? std::optional(target) : std::nullopt, text);
    }
    default:
        return typed;
    }
}

QStringList ValueNames(const EditedProperty& edited)
{
    QStringList names;
    for (const NamedNumber& named : edited.property.names)
        names += named.name;
    return names;
}

QStringList ComponentNames(const EditedProperty& edited)
{
    QStringList names;
    for (const TComponent* component : ScreenOf(edited.component).Components()) {
        if (component->Class().InheritsFrom(edited.property.referenceClass()))
            names += component->Name();
    }
    return names;
}

PropertyChange PickColor(const EditedProperty& edited, QWidget* parent)
{
    const std::optional<QColor> color = ChooseColour(parent, ToQColor(TColor(NumberOf(edited))));
    if (!color)
        return {};
    return [value = ToValue(FromQColor(*color))](const EditedProperty& each) { each.Write(value); };
}

PropertyEditor EditorOfKind(const Property& property)
{
    PropertyEditor editor{.text = TextOf};
    if (!property.write || property.kind == PropertyKind::Object || property.kind == PropertyKind::Set)
        return editor;
    editor.accept = [](const EditedProperty& edited, const QString& text) { edited.Write(ParseValue(edited, text)); };
    if (property.kind == PropertyKind::Boolean)
        editor.choices = FlagChoices;
    else if (property.kind == PropertyKind::Reference)
        editor.choices = ComponentNames;
    else if (!property.names.empty())
        editor.choices = ValueNames;
    if (property.kind == PropertyKind::Color)
        editor.dialog = PickColor;
    editor.readOnlyText = property.kind == PropertyKind::Boolean || property.kind == PropertyKind::Enumeration;
    return editor;
}

} // namespace

PropertyEditor EditorOf(const TClass& type, const Property& property)
{
    PropertyEditor standard = EditorOfKind(property);
    const PropertyEditor* own = FindPropertyEditor(type, property);
    if (!own)
        return standard;
    return {
        .text = own->text ? own->text : standard.text,
        .choices = own->choices ? own->choices : standard.choices,
        .accept = own->accept ? own->accept : standard.accept,
        .dialog = own->dialog ? own->dialog : standard.dialog,
        .readOnlyText = own->readOnlyText || standard.readOnlyText,
        .singleSelection = own->singleSelection,
    };
}

PropertyEditor SetMemberEditor(int bit)
{
    const int mask = 1 << bit;
    return {
        .text = [mask](const EditedProperty& edited) { return FlagText(NumberOf(edited) & mask); },
        .choices = FlagChoices,
        .accept =
            [mask](const EditedProperty& edited, const QString& text) {
                edited.Write(ParseFlag(text) ? NumberOf(edited) | mask : NumberOf(edited) & ~mask);
            },
        .readOnlyText = true,
    };
}

} // namespace telvo::mimic
