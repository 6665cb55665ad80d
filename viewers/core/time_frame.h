#pragma once

#include "platform/tables/table.h"

#include <optional>

namespace telvo::viewers {

/// The field by which every log table is ordered, and that every result shows.
inline constexpr auto TimeField = "DATETIME";

/// Both ends belong to the frame.
struct TimeFrame {
    DateTime from;
    DateTime to;

    /// This second alone: where a proposed frame starts before the tables widen it.
    static TimeFrame Now();

    void Include(const TimeFrame& other);
    /// From the first second of the first day to the last second of the last.
    TimeFrame WholeDays() const;
    /// The rows within the frame that also meet `condition`.
    RowFilter Filter(const QString& condition = {}) const;

    bool operator==(const TimeFrame&) const = default;
};

/// The times of the first and the last row; nothing when there is none. Throws when the table cannot be read.
std::optional<TimeFrame> TimeSpanOf(const TTable& table, const RowFilter& filter = {});

} // namespace telvo::viewers
