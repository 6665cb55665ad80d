#pragma once

#include "platform/core/result.h"

#include <optional>
#include <ranges>

namespace telvo::manager::reg {

/// One register for each of a run of numbered elements: the low limit of every alarm, say.
struct Family {
    int first = 0;
    int firstElement = 0;
    int count = 0;
    int step = 1; ///< From one element's register index to the next one's.

    constexpr bool HasElement(int element) const { return element >= firstElement && element < firstElement + count; }
    constexpr auto Elements() const { return std::views::iota(firstElement, firstElement + count); }

    /// The element's register. Throws an `Exception` rather than name some other register.
    constexpr int operator()(int element) const
    {
        if (!HasElement(element))
            throw Exception(QString("Register %1 has no element %2").arg(first).arg(element));
        return first + (element - firstElement) * step;
    }

    /// The element whose register this is; nothing for a register of another family.
    constexpr std::optional<int> ElementOf(int index) const
    {
        if (index < first || index >= first + count * step || (index - first) % step != 0)
            return std::nullopt;
        return firstElement + (index - first) / step;
    }
};

/// Numbered records whose fields have consecutive register indices.
struct Group {
    int first = 0;
    int firstElement = 0;
    int count = 0;
    int fields = 1;

    constexpr Family Field(int field) const { return {first + field, firstElement, count, fields}; }
    constexpr bool HasElement(int element) const { return Field(0).HasElement(element); }
    constexpr auto Elements() const { return Field(0).Elements(); }

    /// Every register of one record.
    constexpr auto RegistersOf(int element) const
    {
        const int start = Field(0)(element);
        return std::views::iota(start, start + fields);
    }

    /// The record of which this register is any field.
    constexpr std::optional<int> ElementOf(int index) const
    {
        if (index < first || index >= first + count * fields)
            return std::nullopt;
        return firstElement + (index - first) / fields;
    }
};

} // namespace telvo::manager::reg
