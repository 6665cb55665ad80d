#pragma once

#include "mimic/model/property.h"

#include <QHash>

#include <memory>

/// Begins a class that has a table of its own, which `StaticClass` defines with `Published`.
#define TELVO_PUBLISHED                                                                                                \
public:                                                                                                                \
    static const ::telvo::mimic::TClass& StaticClass();                                                                \
    const ::telvo::mimic::TClass& Class() const override                                                               \
    {                                                                                                                  \
        return StaticClass();                                                                                          \
    }                                                                                                                  \
                                                                                                                       \
private:

namespace telvo::mimic {

/// All that screen files, the inspector, dynamic components, scripts and the clipboard know of a class.
class TClass {
public:
    using Factory = std::unique_ptr<TComponent> (*)();

    /// A property that the parent has too replaces the parent's, in its place.
    TClass(QString name, const TClass* parent, Factory factory, std::vector<Property> properties);

    const QString& Name() const { return FName; }
    bool InheritsFrom(const TClass& ancestor) const;
    /// The inherited ones first. Their addresses never change.
    const std::vector<Property>& Properties() const { return FProperties; }
    /// Whatever the letter case; null when there is none.
    const Property* FindProperty(const QString& name) const;

    /// A new component without owner or name. Throws an `Exception` for a class that is only a base.
    std::unique_ptr<TComponent> Create() const;

private:
    QString FName;
    const TClass* FParent;
    Factory FFactory;
    std::vector<Property> FProperties;
    QHash<QString, std::size_t> FPositions;
};

/// Makes a component class known by its name. Doing so twice is harmless.
void RegisterClass(const TClass& type);
/// Whatever the letter case; null when there is none.
const TClass* FindClass(const QString& name);
const std::vector<const TClass*>& RegisteredClasses();

template <typename... Components>
void RegisterClasses()
{
    (RegisterClass(Components::StaticClass()), ...);
}

/// An object with published properties: a component, or a part of one such as its font.
class TPersistent {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent() = default;

    virtual const TClass& Class() const = 0;

    /// By a path such as "Font.Color". Both throw an `Exception` when there is no such property.
    Value Get(const QString& path) const;
    void Set(const QString& path, const Value& value);

    /// Follows every write of a published field. A part tells its component through `OnChange`.
    virtual void Changed();
    std::function<void()> OnChange;
};

/// A property, and the object or sub-object that has it.
struct BoundProperty {
    TPersistent* object;
    const Property* property;
};

std::optional<BoundProperty> FindProperty(const TPersistent& object, const QString& path);

} // namespace telvo::mimic
