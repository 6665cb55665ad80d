#include "manager/services/schedule/core/poll.h"

#include <QStringList>

namespace telvo::manager {

namespace {

using namespace std::chrono;

struct Span {
    explicit Span(minutes total) : wholeDays(floor<days>(total).count()), clock(total - floor<days>(total)) {}

    qint64 wholeDays;
    hh_mm_ss<minutes> clock;
};

QString Counted(qint64 count, const QString& unit)
{
    return QString::number(count) + ' ' + unit + (count > 1 ? "s" : "");
}

} // namespace

DateTime NextOccurrence(int interval, DateTime from, DateTime now)
{
    if (interval == poll_interval::Once || interval < poll_interval::Monthly)
        return {};
    if (interval == poll_interval::Monthly) {
        do
            from = from.PlusMonths(1);
        while (from <= now);
        return from;
    }
    const milliseconds step =
        interval > 0 ? minutes(interval) : minutes(days(interval == poll_interval::Weekly ? 7 : 1));
    return from + step * (std::max(now - from, 0ms) / step + 1);
}

QString IntervalText(int interval)
{
    if (interval <= 0)
        return interval < poll_interval::Monthly
                   ? "Error"
                   : QStringList{"Poll Only Once", "Daily", "Weekly", "Monthly"}.at(-interval);
    const Span span{minutes(interval)};
    QStringList parts;
    if (span.wholeDays > 0)
        parts << QString("%1 Days").arg(span.wholeDays);
    if (span.clock.hours() > 0h)
        parts << QString("%1 Hours").arg(span.clock.hours().count());
    if (span.clock.minutes() > 0min)
        parts << QString("%1 Minutes").arg(span.clock.minutes().count());
    return parts.join(", ");
}

QString ActionsText(const PollActions& actions)
{
    const bool downloads = actions.eventLog || actions.dataLog;
    QStringList parts;
    if (actions.eventLog && actions.dataLog)
        parts << "Eventlog and Datalog";
    else if (downloads)
        parts << (actions.eventLog ? "Eventlog" : "Datalog");
    if (actions.reset)
        parts << (downloads ? "Reset" : "Reset Datalog");
    if (actions.webStatus)
        parts << (downloads ? "Web Status" : "Update Web Status");
    return parts.isEmpty() ? "Nothing?" : parts.join(", ");
}

QString CountdownText(milliseconds left)
{
    const Span span(floor<minutes>(std::max(left, 0ms)));
    QStringList parts;
    if (span.wholeDays > 0)
        parts << Counted(span.wholeDays, "Day");
    if (span.clock.hours() > 0h)
        parts << Counted(span.clock.hours().count(), "Hour");
    parts << (span.clock.minutes() > 0min ? Counted(span.clock.minutes().count(), "Minute") : "Less than 1 Minute");
    return parts.join(", ");
}

} // namespace telvo::manager
