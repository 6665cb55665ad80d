#include "viewers/readings/maintenance.h"

#include "common/schemas/data_log_schema.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/tables/table_files.h"

namespace telvo::histview {
namespace {

bool DeleteRows(const QString& folder, const QString& name, const RowFilter& filter, TJob& job)
{
    const QString path = TablePath(folder, name);
    if (!TableExists(path))
        return false;
    try {
        TTable table = *TTable::Open(path);
        table.InterruptOn(job.StopToken());
        table.DeleteWhere(filter).OrThrow();
        return true;
    } catch (const Exception& failure) {
        job.LogFailure(FormatText("Error: EmptyDataLogFiles() : deleting %s", name), failure);
        return false;
    }
}

/// A table that cannot be read counts as having some.
bool HasRows(const QString& folder, const QString& name, const RowFilter& filter, TJob& job)
{
    try {
        const TTable table = *TTable::Open(TablePath(folder, name), TableAccess::ReadOnly);
        return !table.Select({.filter = filter, .limit = 1})->empty();
    } catch (const Exception& failure) {
        job.LogFailure(FormatText("Error: EmptyDataLogFiles() : selecting %s", name), failure);
        return true;
    }
}

bool MayHaveArchive(const QString& folder, int unit)
{
    return !FindFiles(TablePath(folder, FormatText("Archive_%d*", unit))).isEmpty();
}

} // namespace

int EmptyDataLogFiles(const Selection& selection, TJob& job)
{
    const QString& folder = selection.folder;
    job.ShowStatus(Panel::Main, "Deleting Uaf's ...");
    job.StartProgress(2 * std::ssize(selection.points));
    int deleted = 0;
    for (const TUafRec& point : selection.points) {
        if (job.IsAborted())
            break;
        const QString ofPoint = FormatText("UAF_ID = %d", point.id);
        deleted += DeleteRows(folder, point.unit.table, selection.frame.Filter(ofPoint), job);
        job.StepProgress();
        if (!MayHaveArchive(folder, point.unit.index) && !HasRows(folder, point.unit.table, {ofPoint}, job))
            deleted += DeleteRows(folder, UafMapTableName(point.unit.index), {ofPoint}, job);
        job.StepProgress();
    }
    job.ShowStatus(Panel::Main, {});
    return deleted;
}

bool PackTable(const QString& folder, const QString& table, TJob& job)
{
    auto opened = TTable::Open(TablePath(folder, table), TableAccess::Exclusive);
    if (!opened) {
        job.LogStatusLine(FormatText("PackTable():\tcan't open %s for exclusive access", table));
        return false;
    }
    opened->InterruptOn(job.StopToken());
    opened->Pack().OrThrow();
    return true;
}

} // namespace telvo::histview
