#include "viewers/core/time_frame.h"

#include "platform/core/clock.h"

#include <algorithm>

namespace telvo::viewers {

using namespace std::chrono_literals;

TimeFrame TimeFrame::Now()
{
    const DateTime now = Clock::WallTime();
    const DateTime second = now - now.TimeOfDay() % 1s;
    return {second, second};
}

void TimeFrame::Include(const TimeFrame& other)
{
    from = std::min(from, other.from);
    to = std::max(to, other.to);
}

TimeFrame TimeFrame::WholeDays() const
{
    return {from.Date(), to.Date() + 24h - 1s};
}

RowFilter TimeFrame::Filter(const QString& condition) const
{
    const QString within = QString(TimeField) + " BETWEEN ? AND ?";
    return {condition.isEmpty() ? within : within + " AND " + condition, {from, to}};
}

std::optional<TimeFrame> TimeSpanOf(const TTable& table, const RowFilter& filter)
{
    const auto end = [&](bool last) -> std::optional<DateTime> {
        const TableRecords rows = *table.Select({.filter = filter, .limit = 1, .backwards = last});
        return rows.empty() ? std::nullopt : rows.front()[TimeField].ToDateTime();
    };
    const auto first = end(false);
    const auto last = end(true);
    return first && last ? std::optional(TimeFrame{*first, *last}) : std::nullopt;
}

} // namespace telvo::viewers
