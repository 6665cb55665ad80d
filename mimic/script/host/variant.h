#pragma once

#include "platform/core/date_time.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

namespace telvo::script {

class TArray;
class TObject;

using Integer = std::int64_t;
/// Arrays are values: one that is shared is copied before it is changed.
using ArrayPtr = std::shared_ptr<TArray>;
/// Null is `Nothing`, `nil` or `null`.
using ObjectPtr = std::shared_ptr<TObject>;

struct Empty {
    bool operator==(const Empty&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};
struct Date {
    double days;
    bool operator==(const Date&) const = default;
};

/// Any value of a script. The `To` methods coerce, and throw a `Fault` where that makes no sense.
class Variant {
public:
    Variant() = default;
    template <std::integral T>
    Variant(T number) : FData(std::conditional_t<std::same_as<T, bool>, bool, Integer>(number))
    {
    }
    Variant(double number) : FData(number) {}
    Variant(Null null) : FData(null) {}
    Variant(Date date) : FData(date) {}
    Variant(DateTime time) : FData(Date{time.ToDays()}) {}
    Variant(QString text) : FData(std::move(text)) {}
    Variant(const char* text) : FData(QString(text)) {}
    Variant(ArrayPtr array) : FData(std::move(array)) {}
    Variant(ObjectPtr object) : FData(std::move(object)) {}
    /// An array that counts from 0.
    static Variant ListOf(std::vector<Variant> items);

    template <typename T>
    bool Is() const
    {
        return std::holds_alternative<T>(FData);
    }
    template <typename T>
    const T* As() const
    {
        return std::get_if<T>(&FData);
    }

    bool ToBool() const;
    /// An `Integer` or a `double`. True is -1.
    Variant ToNumber() const;
    /// Nothing where `ToNumber` would throw.
    std::optional<Variant> TryNumber() const;
    double ToDouble() const;
    /// Halves go to the even neighbour.
    Integer ToInteger() const;
    std::int32_t ToInt32() const;
    DateTime ToDateTime() const;
    std::optional<DateTime> TryDateTime() const;
    QString ToText() const;
    const TArray& ToArray() const;
    TArray& ToWritableArray();
    const ObjectPtr& ToObject() const;

    /// The same type and value; for arrays and objects, the very same one.
    bool operator==(const Variant&) const = default;

private:
    friend class TArray;

    std::variant<Empty, Null, bool, Integer, double, Date, QString, ArrayPtr, ObjectPtr> FData;
};

/// `size`, unless a text or an array of that size would take the memory that the screens need.
qsizetype CheckedSize(Integer size);

class TArray {
public:
    struct Dimension {
        Integer first = 0;
        Integer count = 0;

        Integer Last() const { return first + count - 1; }
        bool operator==(const Dimension&) const = default;
    };

    TArray(std::vector<Dimension> dimensions, const Variant& filler);
    explicit TArray(std::vector<Variant> items);
    TArray(const TArray&) = default;
    TArray& operator=(const TArray&) = delete;
    ~TArray();

    const std::vector<Dimension>& Dimensions() const { return FDimensions; }
    /// The first index runs fastest.
    const std::vector<Variant>& Items() const { return FItems; }
    const Variant& At(std::span<const Integer> indices) const { return FItems[OffsetOf(indices)]; }
    Variant& At(std::span<const Integer> indices) { return FItems[OffsetOf(indices)]; }
    /// Keeps the items, so only the last dimension may differ.
    void Resize(std::vector<Dimension> dimensions);

private:
    std::size_t OffsetOf(std::span<const Integer> indices) const;

    std::vector<Dimension> FDimensions;
    std::vector<Variant> FItems;
    Variant FFiller;
};

/// Something with named members, in any letter case. One thing is always the same `TObject`.
class TObject {
public:
    virtual ~TObject() = default;

    virtual QString TypeName() const = 0;
    virtual bool Has(const QString& member) const = 0;
    /// Reads a property or calls a method. Both throw when they cannot, and may pump messages.
    virtual Variant Get(const QString& member, std::span<const Variant> arguments) = 0;
    virtual void Set(const QString& member, const Variant& value) = 0;
    /// The number that it stands for where one is needed, as in `If Err Then`.
    virtual std::optional<Variant> DefaultValue() const { return std::nullopt; }
};

} // namespace telvo::script
