#include "mimic/script/vbscript/vbscript.h"
#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/core/text.h"

#include <cmath>

namespace telvo::script {

namespace {

using namespace std::chrono;

constexpr int DaysPerWeek = 7;
constexpr int MonthsPerYear = 12;
constexpr int LastYear = 9999;

/// Sunday is 1, unless the week is said to begin on another day.
int WeekdayNumber(DateTime time, int firstDay = 1)
{
    return (int(time.Weekday().c_encoding()) + DaysPerWeek + 1 - std::max(firstDay, 1)) % DaysPerWeek + 1;
}

int WeekOfYear(DateTime time)
{
    const DateTime newYear(time.Fields().year, 1, 1);
    return (time.ToQDate().dayOfYear() + WeekdayNumber(newYear) - 2) / DaysPerWeek + 1;
}

/// A unit of `DateAdd`, `DateDiff` and `DatePart`: so many months, or else so many seconds.
struct Interval {
    const char* name;
    int months;
    seconds length;
    int (*part)(DateTime);
};

const Interval& IntervalOf(const Arguments& a)
{
    static constexpr Interval Intervals[] = {
        {"yyyy", MonthsPerYear, {}, [](DateTime time) { return time.Fields().year; }},
        {"q", 3, {}, [](DateTime time) { return (time.Fields().month + 2) / 3; }},
        {"m", 1, {}, [](DateTime time) { return time.Fields().month; }},
        {"ww", 0, weeks(1), WeekOfYear},
        {"w", 0, days(1), [](DateTime time) { return WeekdayNumber(time); }},
        {"y", 0, days(1), [](DateTime time) { return time.ToQDate().dayOfYear(); }},
        {"d", 0, days(1), [](DateTime time) { return time.Fields().day; }},
        {"h", 0, hours(1), [](DateTime time) { return time.Fields().hour; }},
        {"n", 0, minutes(1), [](DateTime time) { return time.Fields().minute; }},
        {"s", 0, seconds(1), [](DateTime time) { return time.Fields().second; }},
    };
    for (const Interval& interval : Intervals) {
        if (SameText(a.Text(0), interval.name))
            return interval;
    }
    throw Fault::Of(FaultCode::BadArgument, a.Text(0));
}

Integer MonthNumber(DateTime time)
{
    return time.Fields().year * MonthsPerYear + time.Fields().month - 1;
}

DateTime Moved(DateTime time, Integer monthCount, seconds span)
{
    const Integer year = (MonthNumber(time) + monthCount) / MonthsPerYear;
    if (year >= 1 && year <= LastYear) {
        const DateTime moved = time.PlusMonths(int(monthCount)) + span;
        if (moved >= DateTime(1, 1, 1) && moved < DateTime(LastYear, 12, 31) + days(1))
            return moved;
    }
    throw Fault::Of(FaultCode::BadArgument);
}

Variant DateAdd(Arguments& a)
{
    const Interval& interval = IntervalOf(a);
    return Moved(a.Time(2), a.Whole(1) * interval.months, a.Whole(1) * interval.length);
}

/// Counts the boundaries that are crossed; "w" counts whole weeks.
Variant DateDiff(Arguments& a)
{
    if (SameText(a.Text(0), "w"))
        return (a.Time(2).Date() - a.Time(1).Date()) / weeks(1);
    const Interval& interval = IntervalOf(a);
    const auto ordinal = [&](DateTime time) -> Integer {
        const DateTime earlySunday = DateTime(1, 1, 1) - days(1);
        return interval.months > 0 ? MonthNumber(time) / interval.months : (time - earlySunday) / interval.length;
    };
    return ordinal(a.Time(2)) - ordinal(a.Time(1));
}

Variant DateSerial(Arguments& a)
{
    constexpr int Century = 100;
    constexpr int FirstOfLastCentury = 30;
    int year = a.Within(0, 0, LastYear);
    if (year < Century)
        year += year < FirstOfLastCentury ? 2000 : 1900;
    return Moved(DateTime(year, 1, 1), a.Whole(1) - 1, days(a.Whole(2) - 1));
}

Variant TimeSerial(Arguments& a)
{
    return Moved({}, 0, hours(a.Whole(0)) + minutes(a.Whole(1)) + seconds(a.Whole(2)));
}

Variant DateText(Arguments& a)
{
    static constexpr const char* Pictures[] = {"dddd, mmmm d, yyyy", "m/d/yyyy", "h:nn:ss AM/PM", "hh:nn"};
    const int form = a.Within(1, 0, std::size(Pictures));
    return form == 0 ? Variant(a.Time(0)).ToText() : FormatDateTime(QString(Pictures[form - 1]), a.Time(0));
}

Variant MonthName(Arguments& a)
{
    return FormatDateTime(a[1].ToBool() ? u"mmm" : u"mmmm", DateTime(2000, a.Within(0, 1, MonthsPerYear), 1));
}

Variant WeekdayName(Arguments& a)
{
    // Day zero is a Saturday.
    const int offset = a.Within(0, 1, DaysPerWeek) + std::max(a.Within(2, 0, DaysPerWeek), 1) - 1;
    return FormatDateTime(a[1].ToBool() ? u"ddd" : u"dddd", DateTime() + days(offset));
}

} // namespace

const Library& vbscript::DateLibrary()
{
    using A = Arguments;
    using V = Variant;
    constexpr auto PassesNull = Builtin::PassesNull;
    static const Library library = {
        {"Year", 1, 1, CalendarField<&CalendarFields::year>, PassesNull},
        {"Month", 1, 1, CalendarField<&CalendarFields::month>, PassesNull},
        {"Day", 1, 1, CalendarField<&CalendarFields::day>, PassesNull},
        {"Hour", 1, 1, CalendarField<&CalendarFields::hour>, PassesNull},
        {"Minute", 1, 1, CalendarField<&CalendarFields::minute>, PassesNull},
        {"Second", 1, 1, CalendarField<&CalendarFields::second>, PassesNull},
        {"Weekday", 1, 2, [](A& a) -> V { return WeekdayNumber(a.Time(0), a.Within(1, 0, DaysPerWeek)); }, PassesNull},
        {"Timer", 0, 0, [](A&) -> V { return duration<double>(Clock::WallTime().TimeOfDay()).count(); }},
        {"DateValue", 1, 1, [](A& a) -> V { return a.Time(0).Date(); }},
        {"TimeValue", 1, 1, [](A& a) -> V { return DateTime() + a.Time(0).TimeOfDay(); }},
        {"DateSerial", 3, 3, DateSerial},
        {"TimeSerial", 3, 3, TimeSerial},
        {"DateAdd", 3, 3, DateAdd, PassesNull},
        {"DateDiff", 3, 3, DateDiff, PassesNull},
        {"DatePart", 2, 2, [](A& a) -> V { return IntervalOf(a).part(a.Time(1)); }, PassesNull},
        {"FormatDateTime", 1, 2, DateText},
        {"MonthName", 1, 2, MonthName},
        {"WeekdayName", 1, 3, WeekdayName},
    };
    return library;
}

} // namespace telvo::script
