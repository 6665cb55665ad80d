#include "platform/core/date_text.h"

#include "platform/core/clock.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace telvo {
namespace {

constexpr int HoursOnDial = 12;
constexpr int Century = 100;
constexpr char Literal = '"';
constexpr char HalfOfDay = 'a';

/// A run of one field's letter, a half-of-day marker, or text to copy.
struct Token {
    char kind;
    QStringView text;
};

Token TakeToken(QStringView& picture)
{
    const auto take = [&picture](qsizetype size) {
        const QStringView taken = picture.left(size);
        picture = picture.mid(size);
        return taken;
    };
    for (const QStringView marker : {QStringView(u"am/pm"), QStringView(u"a/p")}) {
        if (picture.startsWith(marker, Qt::CaseInsensitive))
            return {HalfOfDay, take(marker.size())};
    }
    const QChar first = picture.front().toLower();
    if (first == '"' || first == '\'') {
        take(1);
        const QStringView quoted = take(std::ranges::find(picture, first) - picture.begin());
        take(1);
        return {Literal, quoted};
    }
    if (!QStringView(u"ymdhnsz").contains(first))
        return {Literal, take(1)};
    const auto* const end = std::ranges::find_if(picture, [first](QChar next) { return next.toLower() != first; });
    return {first.toLatin1(), take(end - picture.begin())};
}

std::vector<Token> TokensOf(QStringView picture)
{
    std::vector<Token> tokens;
    char lastField = Literal;
    while (!picture.isEmpty()) {
        Token token = TakeToken(picture);
        if (token.kind == 'm' && lastField == 'h' && token.text.size() <= 2)
            token.kind = 'n';
        if (token.kind != Literal)
            lastField = token.kind;
        tokens.push_back(token);
    }
    return tokens;
}

QString Digits(int value, qsizetype count)
{
    return QString::number(value).rightJustified(count, '0');
}

QString TokenText(const Token& token, DateTime time, bool twelveHours)
{
    const CalendarFields fields = time.Fields();
    const qsizetype letters = token.text.size();
    const qsizetype width = std::min<qsizetype>(letters, 2);
    const bool byName = letters > 2;
    const auto nameForm = letters == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    switch (token.kind) {
    case 'y':
        return letters > 2 ? Digits(fields.year, 4) : Digits(fields.year % Century, 2);
    case 'm':
        return byName ? QLocale::c().monthName(fields.month, nameForm) : Digits(fields.month, width);
    case 'd':
        return byName ? QLocale::c().dayName(time.ToQDate().dayOfWeek(), nameForm) : Digits(fields.day, width);
    case 'h':
        return Digits(twelveHours ? (fields.hour + HoursOnDial - 1) % HoursOnDial + 1 : fields.hour, width);
    case 'n':
        return Digits(fields.minute, width);
    case 's':
        return Digits(fields.second, width);
    case 'z':
        return Digits(fields.millisecond, letters > 1 ? 3 : 1);
    case HalfOfDay:
        return token.text.split('/')[fields.hour / HoursOnDial].toString();
    default:
        return token.text.toString();
    }
}

int FullYear(QStringView typed)
{
    if (typed.size() > 2)
        return typed.toInt();
    const int thisYear = Clock::WallTime().Fields().year;
    if (typed.isEmpty())
        return thisYear;
    const int earliest = thisYear - Century / 2;
    return earliest + (typed.toInt() - earliest % Century + Century) % Century;
}

/// Reads the date that `text` starts with, and leaves the rest there.
std::optional<DateTime> TakeDate(QString& text)
{
    static const QRegularExpression shape(R"(^\s*(\d{1,2})\s*/\s*(\d{1,2})(?:\s*/\s*(\d{1,4}))?(?:[\s,]+|$))");
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto date = DateTime::FromFields(
        {FullYear(match.capturedView(3)), match.capturedView(1).toInt(), match.capturedView(2).toInt()});
    text = text.mid(match.capturedEnd());
    return date;
}

} // namespace

QString FormatDateTime(QStringView picture, DateTime time)
{
    const std::vector<Token> tokens = TokensOf(picture);
    const bool twelveHours = std::ranges::count(tokens, HalfOfDay, &Token::kind) > 0;
    QString text;
    for (const Token& token : tokens)
        text += TokenText(token, time, twelveHours);
    return text;
}

QString ShortDateText(DateTime time)
{
    return FormatDateTime(u"m/d/yyyy", time);
}

QString LongDateText(DateTime time)
{
    return FormatDateTime(u"dddd, mmmm d, yyyy", time);
}

QString ShortTimeText(DateTime time)
{
    return FormatDateTime(u"h:nn AM/PM", time);
}

QString LongTimeText(DateTime time)
{
    return FormatDateTime(u"h:nn:ss AM/PM", time);
}

QString DateTimeText(DateTime time)
{
    return ShortDateText(time) + ' ' + LongTimeText(time);
}

QString GeneralDateTimeText(DateTime time)
{
    return time == time.Date() ? ShortDateText(time) : DateTimeText(time);
}

std::optional<DateTime> ParseDate(QStringView text)
{
    QString rest = text.toString();
    const auto date = TakeDate(rest);
    return rest.isEmpty() ? date : std::nullopt;
}

std::optional<std::chrono::milliseconds> ParseTime(QStringView text)
{
    static const QRegularExpression shape(
        R"(^\s*(\d{1,2})\s*(?::\s*(\d{1,2})\s*(?::\s*(\d{1,2})(?:\.(\d{1,3}))?\s*)?)?(?:([AP])M?\s*)?$)");
    enum Capture { Hour = 1, Minute, Second, Fraction, Half };

    const QRegularExpressionMatch match = shape.match(text.toString().toUpper());
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.captured(Hour).toInt();
    if (const QString half = match.captured(Half); !half.isEmpty()) {
        if (hour > HoursOnDial)
            return std::nullopt;
        hour = hour % HoursOnDial + (half == "P" ? HoursOnDial : 0);
    }
    const auto time = DateTime::FromFields({.hour = hour,
                                            .minute = match.captured(Minute).toInt(),
                                            .second = match.captured(Second).toInt(),
                                            .millisecond = match.captured(Fraction).leftJustified(3, '0').toInt()});
    return time ? std::optional(time->TimeOfDay()) : std::nullopt;
}

std::optional<DateTime> ParseDateTime(QStringView text)
{
    QString rest = text.toString();
    const auto date = TakeDate(rest);
    if (!date || rest.isEmpty())
        return date;
    const auto time = ParseTime(rest);
    return time ? std::optional(*date + *time) : std::nullopt;
}

} // namespace telvo
