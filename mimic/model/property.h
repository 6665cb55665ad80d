#pragma once

#include "mimic/model/color.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace telvo::mimic {

class TClass;
class TComponent;
class TPersistent;

enum class PropertyKind { Boolean, Integer, Color, Enumeration, Set, Float, String, Binary, Reference, Object };

/// A colour, an enumeration's position and a set's bits are all integers.
using Value = std::variant<bool, std::int32_t, double, QString, QByteArray, TComponent*, TPersistent*>;

template <typename T>
Value ToValue(const T& value)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::int32_t>(value);
    else
        return value;
}

/// One line of a class's table; `Published` makes them.
struct Property {
    QString name;
    PropertyKind kind = PropertyKind::Integer;
    std::function<Value(const TPersistent&)> read;
    /// Empty for a read-only property, and for a sub-object that is only changed in place.
    std::function<void(TPersistent&, const Value&)> write;
    /// What a reference may point at.
    const TClass& (*referenceClass)() = nullptr;
    /// An enumeration's values or a set's members in order, or the integers that have a name.
    std::vector<NamedNumber> names;
    /// A value equal to this is not stored.
    std::optional<Value> defaultValue;
    /// Whether to store it at all; always when empty.
    std::function<bool(const TPersistent&)> stored;
    /// Picks the inspector's editor where the kind does not say enough.
    QString editor;

    /// Sets the value through the object's own rules. Throws an `Exception` when the property is read-only, or the
    /// value of another kind, outside the enumeration or a component of the wrong class.
    void Set(TPersistent& object, const Value& value) const;

    std::optional<QString> NameOf(std::int32_t number) const;
    /// Whatever the letter case. For a set, the position of the member's bit.
    std::optional<std::int32_t> NumberOf(const QString& valueName) const;

    // These describe a property further, in its class's table.

    template <typename T>
    Property Default(const T& value) &&
    {
        defaultValue = ToValue(value);
        return std::move(*this);
    }
    Property NotStored() &&;
    Property EditedAs(const QString& editorName) &&;
    /// The names of an enumeration's values, from 0 on.
    Property Names(std::span<const char* const> valueNames) &&;
    /// Makes an integer a set, of which bit 0 is the first member.
    Property SetOf(std::span<const char* const> memberNames) &&;
    Property NamedNumbers(std::span<const NamedNumber> numbers) &&;
    template <typename C, typename F>
    Property StoredIf(F condition) &&
    {
        stored = [condition](const TPersistent& object) {
            return std::invoke(condition, static_cast<const C&>(object));
        };
        return std::move(*this);
    }
};

} // namespace telvo::mimic
