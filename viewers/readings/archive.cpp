#include "viewers/readings/archive.h"

#include "common/schemas/data_log_schema.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "viewers/readings/slices.h"

namespace telvo::histview {
namespace {

/// As the live table, so that it takes null readings too, but without its index.
TableSchema ArchiveSchema()
{
    TableSchema schema = DataLogSchema();
    schema.indexes.clear();
    return schema;
}

void Announce(const QString& verb, const QString& from, const QString& to, TJob& job)
{
    job.ShowStatus(Panel::Main, verb + ' ' + FileNameOf(from) + " to " + FileNameOf(to) + " please wait...");
}

} // namespace

QString ArchiveTableName(int unit, const TimeFrame& days)
{
    return FormatText("Archive_%d_%s_%s", unit, FormatDateTime(u"yymmdd", days.from),
                      FormatDateTime(u"yymmdd", days.to));
}

std::optional<TimeFrame> GetArchiveDateRange(const QString& folder, int unit, TJob& job)
{
    const QString name = DataLogTableName(unit);
    try {
        return viewers::TimeSpanOf(*TTable::Open(TablePath(folder, name), TableAccess::ReadOnly));
    } catch (const Exception& failure) {
        job.LogFailure(FormatText("Error: GetArchiveDateRange() : opening %s", name), failure);
        return std::nullopt;
    }
}

qint64 ArchiveRows(const QString& folder, int unit, const TimeFrame& days, TJob& job)
{
    const TimeFrame frame = days.WholeDays();
    const QString path = TablePath(folder, ArchiveTableName(unit, days));
    TTable live = *TTable::Open(TablePath(folder, DataLogTableName(unit)));
    TTable::OpenOrCreate(path, ArchiveSchema())->DeleteWhere({}).OrThrow();
    const QString archive = *live.Attach(path);

    Announce("Archiving", live.Path(), path, job);
    if (const qint64 earlier = *live.Count({"DATETIME < ?", {frame.from}}); earlier > 0)
        job.ShowStatus(Panel::Main, FormatText("%d records skipped", earlier));
    qint64 archived = 0;
    ForEachSlice(live, frame, job, [&](const TimeFrame& slice) {
        archived += *live.MoveRows(slice.Filter(), archive);
        job.ShowStatus(Panel::Main, FormatText("%d records archived", archived));
    });
    job.ShowStatus(Panel::Main, FormatText("All done. %d records archived.", archived));
    return archived;
}

RestoreCounts RestoreRows(TTable& archive, TTable& live, const TimeFrame& days, TJob& job)
{
    using namespace data_log_field;
    Announce("Restoring", archive.Path(), live.Path(), job);
    RestoreCounts counts;
    const auto progress = [&] {
        return FormatText("%d records restored, %d skipped", counts.restored, counts.skipped);
    };
    ForEachSlice(archive, days.WholeDays(), job, [&](const TimeFrame& slice) {
        std::vector<FieldValues> rows;
        for (const TTableRecord& reading : *archive.Select({.filter = slice.Filter()}))
            rows.push_back({reading[Time], reading[UafId], reading[Reading]});
        const InsertOutcome outcome = *live.InsertAll(rows, OnDuplicate::Skip);
        counts.restored += static_cast<qint64>(outcome.added);
        counts.skipped += std::ssize(outcome.skipped);
        job.ShowStatus(Panel::Main, progress());
    });
    job.ShowStatus(Panel::Main, "Done. " + progress());
    return counts;
}

} // namespace telvo::histview
