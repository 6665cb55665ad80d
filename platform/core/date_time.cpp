#include "platform/core/date_time.h"

#include "platform/core/result.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string_view>

namespace telvo {
namespace {

namespace chrono = std::chrono;
using FractionalDays = chrono::duration<double, chrono::days::period>;

constexpr int LastYear = 9999;
constexpr chrono::sys_days DayZero = chrono::year(1899) / 12 / 30;

constexpr DateTime MidnightOf(chrono::year_month_day date)
{
    return DateTime() + (chrono::sys_days(date) - DayZero);
}

constexpr DateTime UnitEpoch = MidnightOf(chrono::year(1998) / 1 / 1);
constexpr DateTime Earliest = MidnightOf(chrono::year(1) / 1 / 1);
constexpr DateTime Latest = MidnightOf(chrono::year(LastYear + 1) / 1 / 1) - chrono::milliseconds(1);

chrono::sys_days DayOf(DateTime time)
{
    return DayZero + chrono::floor<chrono::days>(time - DateTime());
}

bool Within(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    const auto time = FromFields({year, month, day, hour, minute, second, millisecond});
    if (!time)
        throw Exception(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d is not a valid date and time", year,
                                          month, day, hour, minute, second, millisecond));
    *this = *time;
}

std::optional<DateTime> DateTime::FromFields(const CalendarFields& fields)
{
    if (!Within(fields.year, 1, LastYear) || !QDate::isValid(fields.year, fields.month, fields.day) ||
        !QTime::isValid(fields.hour, fields.minute, fields.second, fields.millisecond))
        return std::nullopt;
    return MidnightOf(chrono::year(fields.year) / fields.month / fields.day) + chrono::hours(fields.hour) +
           chrono::minutes(fields.minute) + chrono::seconds(fields.second) + chrono::milliseconds(fields.millisecond);
}

CalendarFields DateTime::Fields() const
{
    const chrono::year_month_day date(DayOf(*this));
    const QTime time = ToQTime();
    return {.year = static_cast<int>(date.year()),
            .month = static_cast<int>(static_cast<unsigned>(date.month())),
            .day = static_cast<int>(static_cast<unsigned>(date.day())),
            .hour = time.hour(),
            .minute = time.minute(),
            .second = time.second(),
            .millisecond = time.msec()};
}

DateTime DateTime::FromUnitTime(std::int64_t seconds)
{
    return UnitEpoch + chrono::seconds(std::clamp(seconds, Earliest.ToUnitTime(), Latest.ToUnitTime()));
}

std::int64_t DateTime::ToUnitTime() const
{
    return chrono::floor<chrono::seconds>(*this - UnitEpoch).count();
}

DateTime DateTime::FromDays(double days)
{
    if (std::isnan(days))
        return {};
    const FractionalDays span(std::clamp(days, Earliest.ToDays(), Latest.ToDays()));
    return DateTime() + chrono::round<chrono::milliseconds>(span);
}

double DateTime::ToDays() const
{
    return FractionalDays(FSinceDayZero).count();
}

std::optional<DateTime> DateTime::FromIso(QStringView text)
{
    constexpr std::u16string_view Shape = u"0000-00-00 00:00:00.000";
    constexpr std::array Lengths = {10, 16, 19, 23};
    if (std::ranges::find(Lengths, text.size()) == Lengths.end())
        return std::nullopt;

    std::array<int, 7> numbers{};
    std::size_t field = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t found = text[at].unicode();
        const char16_t expected = Shape[at];
        if (expected == u'0' && Within(found, u'0', u'9'))
            numbers[field] = numbers[field] * 10 + (found - u'0');
        else if (found == expected || (expected == u' ' && found == u'T'))
            ++field;
        else
            return std::nullopt;
    }
    return FromFields({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6]});
}

QString DateTime::ToIso() const
{
    // Written digit by digit because every stored row passes through here.
    const CalendarFields fields = std::clamp(*this, Earliest, Latest).Fields();
    QString text = QStringLiteral("0000-00-00 00:00:00.000");
    QChar* const digits = text.data();
    const auto put = [digits](int last, int value) {
        for (; value > 0; value /= 10)
            digits[last--] = QChar(u'0' + value % 10);
    };
    put(3, fields.year);
    put(6, fields.month);
    put(9, fields.day);
    put(12, fields.hour);
    put(15, fields.minute);
    put(18, fields.second);
    put(22, fields.millisecond);
    return text;
}

DateTime DateTime::FromQt(QDate date, QTime time)
{
    const DateTime midnight = FromFields({date.year(), date.month(), date.day()}).value_or(DateTime());
    return midnight + chrono::milliseconds(time.msecsSinceStartOfDay());
}

QDate DateTime::ToQDate() const
{
    const CalendarFields fields = Fields();
    return {fields.year, fields.month, fields.day};
}

QTime DateTime::ToQTime() const
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDay().count()));
}

QDateTime DateTime::ToQDateTime() const
{
    return {ToQDate(), ToQTime(), Qt::UTC};
}

DateTime DateTime::Date() const
{
    return DateTime() + chrono::floor<chrono::days>(FSinceDayZero);
}

chrono::weekday DateTime::Weekday() const
{
    return {DayOf(*this)};
}

DateTime DateTime::PlusMonths(int months) const
{
    return FromQt(ToQDate().addMonths(months), ToQTime());
}

std::ostream& operator<<(std::ostream& stream, DateTime time)
{
    return stream << time.ToIso().toStdString();
}

} // namespace telvo
