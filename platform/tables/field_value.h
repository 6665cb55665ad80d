#pragma once

#include "platform/core/date_time.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace telvo {

/// What one field of one row holds: null, an integer, a number, a flag, a text or a time.
class FieldValue {
public:
    FieldValue() = default;
    template <std::integral T>
    FieldValue(T value) : FValue(static_cast<std::int64_t>(value))
    {
    }
    FieldValue(bool value) : FValue(value) {}
    /// Tables store NaN as null.
    FieldValue(double value) : FValue(value) {}
    FieldValue(QString value) : FValue(std::move(value)) {}
    FieldValue(const char* value) : FValue(QString(value)) {}
    FieldValue(DateTime value) : FValue(value) {}
    template <typename T>
    FieldValue(const std::optional<T>& value) : FieldValue(value ? FieldValue(*value) : FieldValue())
    {
    }

    bool IsNull() const { return Is<std::monostate>(); }
    template <typename T>
    bool Is() const
    {
        return std::holds_alternative<T>(FValue);
    }

    // Null, and what cannot be converted, reads as zero, false or empty.
    int ToInt() const;
    std::int64_t ToInt64() const;
    double ToDouble() const;
    bool ToBool() const { return ToDouble() != 0; }
    /// Numbers and times in their stored form, which is not meant for display.
    QString ToText() const;
    /// Also reads the text that an expression such as MIN(DATETIME) yields.
    std::optional<DateTime> ToDateTime() const;

    bool operator==(const FieldValue&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, bool, QString, DateTime> FValue;
};

/// Values by position: a row in field order, a key in key order, or the `?` parameters of a statement.
using FieldValues = std::vector<FieldValue>;

struct NamedValue {
    QString field;
    FieldValue value;
};
using NamedValues = std::vector<NamedValue>;

} // namespace telvo
