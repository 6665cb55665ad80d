#pragma once

#include "mimic/model/component.h"

#include <QPointer>

namespace telvo::mimic {

/// Writes the table of the class `C`:
///
///     const TClass& TLamp::StaticClass()
///     {
///         using P = Published<TLamp>;
///         static const TClass type = P::Class("TLamp", &TControl::StaticClass(), {
///             P::Field("OnColor", &TLamp::FOnColor).Default(clGreen),
///             P::Field("Style", &TLamp::FStyle).Names(LampStyleNames),
///             P::Access("Level", &TLamp::FLevel, &TLamp::SetLevel),
///             P::Part("UAF", &TLamp::UAF),
///         });
///         return type;
///     }
///
/// The kind follows from the C++ type: `bool`, `int`, `TColor`, an enumeration, `double`, `QString`, `QByteArray`,
/// or a pointer or `QPointer` to a component. A getter is a field, a method or a function of the object.
template <typename C>
class Published {
public:
    static TClass Class(const QString& name, const TClass* parent, std::vector<Property> properties)
    {
        TClass::Factory factory = nullptr;
        if constexpr (std::is_base_of_v<TComponent, C> && std::is_default_constructible_v<C>)
            factory = []() -> std::unique_ptr<TComponent> { return std::make_unique<C>(); };
        return TClass(name, parent, factory, std::move(properties));
    }

    template <typename Getter>
    static Property ReadOnly(const QString& name, Getter getter)
    {
        using T = TypeOf<Getter>;
        Property property{.name = name, .kind = KindOf<T>()};
        property.read = [getter](const TPersistent& object) -> Value {
            const T value = std::invoke(getter, static_cast<const C&>(object));
            if constexpr (std::is_pointer_v<T>)
                return static_cast<TComponent*>(value);
            else
                return ToValue(value);
        };
        if constexpr (std::is_pointer_v<T>)
            property.referenceClass = &std::remove_pointer_t<T>::StaticClass;
        if constexpr (std::is_same_v<T, TColor>)
            return std::move(property).NamedNumbers(ColorNames());
        return property;
    }

    template <typename Getter, typename Setter>
    static Property Access(const QString& name, Getter getter, Setter setter)
    {
        Property property = ReadOnly(name, getter);
        property.write = [setter](TPersistent& object, const Value& value) {
            std::invoke(setter, static_cast<C&>(object), FromValue<TypeOf<Getter>>(value));
        };
        return property;
    }

    /// A field without rules: a write stores the value and calls `Changed`.
    template <typename Member>
    static Property Field(const QString& name, Member field)
    {
        return Access(name, field, [field](C& object, const TypeOf<Member>& value) {
            object.*field = value;
            object.Changed();
        });
    }

    /// The same for a field of a structure that the class holds.
    template <typename Group, typename Member>
    static Property Field(const QString& name, Group group, Member field)
    {
        return Access(
            name, [group, field](const C& object) { return object.*group.*field; },
            [group, field](C& object, const auto& value) {
                object.*group.*field = value;
                object.Changed();
            });
    }

    /// A sub-object, whose own properties are reached as "Name.Property".
    template <typename Getter>
    static Property Part(const QString& name, Getter getter)
    {
        Property property{.name = name, .kind = PropertyKind::Object};
        property.referenceClass = &TypeOf<Getter>::StaticClass;
        property.read = [getter](const TPersistent& object) -> Value {
            const TPersistent& part = std::invoke(getter, static_cast<const C&>(object));
            return const_cast<TPersistent*>(&part);
        };
        return property;
    }

    /// A sub-object that can also be assigned as a whole.
    template <typename Getter, typename Setter>
    static Property Part(const QString& name, Getter getter, Setter setter)
    {
        Property property = Part(name, getter);
        property.write = [setter](TPersistent& object, const Value& value) {
            std::invoke(setter, static_cast<C&>(object),
                        static_cast<const TypeOf<Getter>&>(*std::get<TPersistent*>(value)));
        };
        return property;
    }

private:
    template <typename T>
    struct Plain : std::type_identity<T> {
    };
    template <typename T>
    struct Plain<QPointer<T>> : std::type_identity<T*> {
    };
    template <typename Getter>
    using TypeOf = typename Plain<std::remove_cvref_t<std::invoke_result_t<Getter, const C&>>>::type;

    template <typename T>
    static constexpr PropertyKind KindOf()
    {
        if constexpr (std::is_same_v<T, bool>)
            return PropertyKind::Boolean;
        else if constexpr (std::is_same_v<T, TColor>)
            return PropertyKind::Color;
        else if constexpr (std::is_enum_v<T>)
            return PropertyKind::Enumeration;
        else if constexpr (std::is_same_v<T, double>)
            return PropertyKind::Float;
        else if constexpr (std::is_same_v<T, QString>)
            return PropertyKind::String;
        else if constexpr (std::is_same_v<T, QByteArray>)
            return PropertyKind::Binary;
        else if constexpr (std::is_pointer_v<T>)
            return PropertyKind::Reference;
        else
            return PropertyKind::Integer;
    }

    template <typename T>
    static T FromValue(const Value& value)
    {
        if constexpr (std::is_enum_v<T>)
            return static_cast<T>(std::get<std::int32_t>(value));
        else if constexpr (std::is_pointer_v<T>)
            return static_cast<T>(std::get<TComponent*>(value));
        else
            return std::get<T>(value);
    }
};

} // namespace telvo::mimic
