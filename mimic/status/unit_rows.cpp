#include "mimic/status/unit_rows.h"

#include "platform/core/date_text.h"
#include "platform/core/number_text.h"

namespace telvo::mimic {

using namespace std::chrono_literals;
using enum TUnitStatus;

namespace {

constexpr std::chrono::milliseconds AboutToEnd = 10s;

template <int ConnectionCounts::*Count>
StatusCell CountCell(const TTelvo& unit)
{
    return {QString::number(unit.Counts.*Count)};
}

template <DateTime ConnectionCounts::*Time>
StatusCell TimeCell(const TTelvo& unit)
{
    const DateTime time = unit.Counts.*Time;
    return {time.IsZero() ? QString() : FormatDateTime(u"m/d h:mm AM/PM", time)};
}

StatusCell StateCell(const TTelvo& unit)
{
    constexpr std::optional<TColor> colors[] = {std::nullopt, clGreen, clRed, clYellow, clYellow};
    return {DisplayName(unit.UnitStatus), colors[int(unit.UnitStatus)]};
}

StatusCell OnlineCell(const TTelvo& unit)
{
    const std::chrono::hh_mm_ss time(std::chrono::round<std::chrono::seconds>(unit.Counts.OnlineTime));
    return {FormatText("%d:%d:%d", time.hours().count(), time.minutes().count(), time.seconds().count())};
}

StatusCell QueueCell(const TTelvo& unit)
{
    const std::size_t count = unit.ForcedWrites().size();
    return {QString::number(count), count > 0 ? std::optional(clYellow) : std::nullopt};
}

StatusCell CountdownCell(const TTelvo& unit)
{
    std::chrono::milliseconds left = 0ms;
    if (unit.IsInTransition())
        left = unit.WaitCountdown;
    else if (unit.IsModem() && unit.UnitStatus != usAbort)
        left = unit.IsConnected() ? unit.OnCountdown : unit.OffCountdown;
    if (left <= 0ms)
        return {};
    const bool warn = left <= AboutToEnd && !(unit.IsModem() && unit.UnitStatus == usWaitForConnect);
    return {QString::number(left / 1s), warn ? std::optional(clYellow) : std::nullopt};
}

using Counts = ConnectionCounts;
constexpr StatusColumn Columns[] = {
    {"Name", 86, [](const TTelvo& unit) { return StatusCell{unit.Description()}; }},
    {"Type", 46, [](const TTelvo& unit) { return StatusCell{DisplayName(unit.ConnectType())}; }},
    {"Status", 83, StateCell},
    {"Conns", 45, CountCell<&Counts::TotalConnects>},
    {"Disconns", 49, CountCell<&Counts::TotalDisconnects>},
    {"Aborts", 42, CountCell<&Counts::TotalAborts>},
    {"LastConned", 75, TimeCell<&Counts::LastConnected>, &Counts::LastConnected},
    {"LastDisconned", 80, TimeCell<&Counts::LastDisconnected>, &Counts::LastDisconnected},
    {"Online", 51, OnlineCell},
    {"QuedWrites", 62, QueueCell},
    {"Timer", 46, CountdownCell},
};

} // namespace

std::span<const StatusColumn> StatusColumns()
{
    return Columns;
}

std::span<const StatusColumn> ExportedColumns()
{
    return StatusColumns().first(std::size(Columns) - 1);
}

QStringList ExportedHeader()
{
    QStringList header;
    for (const StatusColumn& column : ExportedColumns())
        header += column.header;
    return header;
}

QStringList ExportedRow(const TTelvo& unit, TimeForm times)
{
    QStringList row;
    for (const StatusColumn& column : ExportedColumns()) {
        const bool inFull = times == TimeForm::Full && column.time && !(unit.Counts.*column.time).IsZero();
        row += inFull ? DateTimeText(unit.Counts.*column.time) : column.cell(unit).text;
    }
    return row;
}

QString QuotedText(const QList<QStringList>& rows, QChar separator)
{
    QString text;
    for (const QStringList& row : rows)
        text += '"' + row.join(QString('"') + separator + '"') + "\"\r\n";
    return text;
}

} // namespace telvo::mimic
