#pragma once

#include "mimic/model/component.h"

#include <QPointer>

#include <optional>

namespace telvo::mimic {

enum class TDynPropertyType { dpFloat, dpInteger, dpString };

/// The editor's name of the properties that point at a target component.
inline constexpr const char* DynComponentEditor = "TDynComponent";

/// Names a published property of another component. It is *bound* while there is a target whose class has a property
/// of that name and of a fitting kind; an unbound one is never read or written.
class TDynProperty : public TPersistent {
    TELVO_PUBLISHED

public:
    TDynProperty(const QPointer<TComponent>& target, TDynPropertyType type, QString value)
        : PropValue(std::move(value)), FTarget(target), FPropType(type)
    {
    }

    TDynPropertyType PropType() const { return FPropType; }
    /// Also unbinds.
    void SetPropType(TDynPropertyType type);
    void Unbind() { PropName = Unnamed; }
    bool IsBound() const { return Binding(); }
    /// The target's properties that fit `PropType`, in the order of its class.
    QStringList FittingProperties() const;

    /// Stores the text, and calls `OnValueSet`.
    void SetPropValue(const QString& text);
    std::function<void()> OnValueSet;

    /// Nothing while unbound, and for a text that is no number.
    std::optional<double> ReadNumber() const;
    /// A number has two decimals, and one that cannot be shown is a row of stars. Empty while unbound.
    QString ReadText() const;
    /// `PropValue` as a value of `PropType`; `fallback` when it is no such number.
    Value ParsedValue(int fallback) const;
    /// Takes a value of `PropType`. A read-only property, or an enumeration that has no such value, stays as it is.
    void Write(const Value& value) const;

    QString PropName = Unnamed;
    QString PropValue;

private:
    static constexpr const char* Unnamed = "None";

    const Property* Binding() const;

    const QPointer<TComponent>& FTarget;
    TDynPropertyType FPropType;
};

/// One side of a dynamic component: a target, its main property, and the selector that is set before that is used.
class TDynLink {
public:
    explicit TDynLink(TDynPropertyType type) : Main(FTarget, type, "0") {}

    TComponent* Target() const { return FTarget; }
    /// Both properties are sought by their names in the new target. Without one they lose their names.
    void SetTarget(TComponent* target);

    void WriteIndex() const { Index.Write(Index.ParsedValue(1)); }
    /// Writes the index, then the main property.
    void Write(const Value& value) const;

private:
    QPointer<TComponent> FTarget;

public:
    TDynProperty Main;
    TDynProperty Index{FTarget, TDynPropertyType::dpInteger, "1"};
};

/// Empties every link on `screen` whose target is `removed`.
void ClearDynReferences(const TComponent& screen, const TComponent& removed);

} // namespace telvo::mimic
