#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>
#include <vector>

// What a screen file holds, as a tree that knows nothing of classes.

namespace telvo::mimic {

struct StoredValue;
struct StoredProperty;

/// The name of an enumeration value, a colour or a component.
struct Identifier {
    QString name;
    bool operator==(const Identifier&) const = default;
};

struct StoredSet {
    QStringList members;
    bool operator==(const StoredSet&) const = default;
};

struct StoredList {
    std::vector<StoredValue> values;
    bool operator==(const StoredList&) const;
};

struct StoredCollection {
    std::vector<std::vector<StoredProperty>> items;
    bool operator==(const StoredCollection&) const;
};

/// `std::monostate` is the empty reference.
struct StoredValue {
    std::variant<std::monostate, bool, std::int32_t, double, QString, Identifier, QByteArray, StoredSet, StoredList,
                 StoredCollection>
        data;

    template <typename T>
    const T* As() const
    {
        return std::get_if<T>(&data);
    }
    bool operator==(const StoredValue&) const = default;
};

struct StoredProperty {
    QString name; ///< with dots for a property of a sub-object: "Font.Color"
    StoredValue value;
    bool operator==(const StoredProperty&) const = default;
};

struct StoredObject {
    QString className;
    QString name;
    std::vector<StoredProperty> properties;
    std::vector<StoredObject> children;
    bool operator==(const StoredObject&) const = default;
};

// Spelled out: clang cannot default these through the types that contain them.
inline bool StoredList::operator==(const StoredList& other) const
{
    return values == other.values;
}

inline bool StoredCollection::operator==(const StoredCollection& other) const
{
    return items == other.items;
}

} // namespace telvo::mimic
