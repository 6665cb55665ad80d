#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>

namespace telvo {

/// What a calendar and a clock face show.
struct CalendarFields {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CalendarFields&) const = default;
};

/// A date and time of day, to the millisecond, in no time zone: every day has 24 hours.
///
/// The default value is day zero, 1899-12-30 00:00, which stands for "never" and carries times of day
/// that have no date.
class DateTime {
public:
    constexpr DateTime() = default;
    /// Throws an `Exception` when there is no such date or time; `FromFields` is for outside input.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    /// Nothing unless the fields name a real date of the years 1 to 9999, and a time of day.
    static std::optional<DateTime> FromFields(const CalendarFields& fields);
    CalendarFields Fields() const;

    /// Units count seconds since 1998-01-01 00:00.
    static DateTime FromUnitTime(std::int64_t seconds);
    /// Whole seconds, rounded down; negative before 1998.
    std::int64_t ToUnitTime() const;

    /// Days since day zero, the time of day being the fraction. Held within the years 1 to 9999.
    static DateTime FromDays(double days);
    double ToDays() const;

    /// Reads `ToIso`'s form; also with `T` for the blank, and without milliseconds, seconds or time.
    static std::optional<DateTime> FromIso(QStringView text);
    /// `2024-03-09 07:05:00.000`: of fixed width, so that texts sort as times do.
    QString ToIso() const;

    /// For date and time editors. An invalid date is day zero, an invalid time midnight.
    static DateTime FromQt(QDate date, QTime time = {});
    QDate ToQDate() const;
    QTime ToQTime() const;
    /// The same fields, marked as UTC so that Qt applies no summer time to them.
    QDateTime ToQDateTime() const;

    /// Midnight at the start of this day.
    DateTime Date() const;
    std::chrono::milliseconds TimeOfDay() const { return *this - Date(); }
    std::chrono::weekday Weekday() const;
    /// The same day and time in another month; that month's last day when it is too short.
    DateTime PlusMonths(int months) const;
    constexpr bool IsZero() const { return *this == DateTime(); }

    constexpr DateTime& operator+=(std::chrono::milliseconds span)
    {
        FSinceDayZero += span;
        return *this;
    }
    constexpr DateTime& operator-=(std::chrono::milliseconds span) { return *this += -span; }
    friend constexpr DateTime operator+(DateTime time, std::chrono::milliseconds span) { return time += span; }
    friend constexpr DateTime operator-(DateTime time, std::chrono::milliseconds span) { return time -= span; }
    friend constexpr std::chrono::milliseconds operator-(DateTime later, DateTime earlier)
    {
        return later.FSinceDayZero - earlier.FSinceDayZero;
    }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::chrono::milliseconds FSinceDayZero{0};
};

/// Writes the ISO form.
std::ostream& operator<<(std::ostream& stream, DateTime time);

} // namespace telvo
