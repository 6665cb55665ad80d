#include "netdelivery/client/transfer/date_check.h"

#include "platform/core/date_text.h"
#include "platform/core/file_names.h"

#include <QRegularExpression>

#include <optional>

namespace telvo::linkdial {
namespace {

using namespace std::chrono_literals;

const QStringList Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const QStringList PageExtensions = {".HTML", ".HTM", ".WML"};

struct HostStamp {
    /// The last moment that the stamp can stand for: an old file's has no time of day.
    DateTime latest;
    /// From the month to the end of the line, with the year filled in.
    QString text;
};

std::optional<HostStamp> StampOf(const QRegularExpressionMatch& line, DateTime jobDate)
{
    CalendarFields fields{.year = line.captured("year").toInt(),
                          .month = static_cast<int>(Months.indexOf(line.captured("month"))) + 1,
                          .day = line.captured("day").toInt()};
    QString text = line.captured("stamp");
    const bool hasTime = line.hasCaptured("hour");
    if (hasTime) {
        fields.hour = line.captured("hour").toInt();
        fields.minute = line.captured("minute").toInt();
        fields.year = jobDate.Fields().year;
        // The day of grace is for a server in a time zone ahead of ours.
        if (const auto thisYear = DateTime::FromFields(fields); !thisYear || thisYear->Date() > jobDate.Date() + 24h)
            --fields.year;
        text.insert(line.capturedStart("hour") - line.capturedStart("stamp"), QString::number(fields.year) + ' ');
    }
    const std::optional<DateTime> start = DateTime::FromFields(fields);
    if (!start)
        return std::nullopt;
    return HostStamp{*start + (hasTime ? 1min : 24h) - 1ms, text};
}

std::optional<HostStamp> FindStamp(const QStringList& listing, const QString& name, DateTime jobDate)
{
    const QRegularExpression form(R"((?:^|\s)(?<stamp>(?<month>)" + Months.join('|') + R"() +(?<day>\d\d?) +)" +
                                  R"((?:(?<year>\d{4})|(?<hour>\d\d?):(?<minute>\d\d)) +)" +
                                  QRegularExpression::escape(name) + ")$");
    for (const QString& line : listing) {
        if (const QRegularExpressionMatch match = form.match(line); match.hasMatch())
            return StampOf(match, jobDate);
    }
    return std::nullopt;
}

} // namespace

QString FileNameOfPath(const QString& path)
{
    return FileNameOf(path).section(':', -1).trimmed();
}

bool HostFileIsCurrent(const QStringList& listing, const QString& name, DateTime modified, DateTime jobDate,
                       UploadReport& report)
{
    if (PageExtensions.contains(ExtensionOf(name).toUpper()) || modified.IsZero())
        return false;
    const std::optional<HostStamp> host = FindStamp(listing, name, jobDate);
    if (!host)
        return false;
    report.localDateTime += FormatDateTime(u"mmm dd yyyy hh:nn", modified) + ' ';
    report.hostDateTime += host->text + ' ';
    return modified <= host->latest;
}

} // namespace telvo::linkdial
