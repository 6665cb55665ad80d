#include "viewers/events/event_query.h"

#include "common/schemas/event_schema.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/tables/table_files.h"
#include "viewers/core/unit_list.h"
#include "viewers/events/file_services.h"

#include <QFileInfo>

#include <algorithm>

namespace telvo::journview {
namespace {

constexpr auto MergedTable = "Events_M";
constexpr auto Undeleted = "DELETED=FALSE";
constexpr int UnitDescriptionSize = 25;

QString CopyName(const UnitRow& unit)
{
    return FormatText("Events_%d", unit.number);
}

/// Whether the name that every copy passes through is a unit's own table, which a copy would replace.
bool HoldsLiveTable(const DatabaseLocation& database, TJob& job)
{
    const QFileInfo passage(ResolvePath(EventTablePath(database.folder)));
    if (!passage.exists())
        return false;
    const auto units = LoadUnitList(database, job);
    return !units || std::ranges::any_of(*units, [&](const UnitRow& unit) {
        return QFileInfo(ResolvePath(EventTablePath(unit.dir))) == passage;
    });
}

bool CopyFilesToDBDir(const DatabaseLocation& database, const std::vector<UnitRow>& units, TJob& job)
{
    job.ShowStatus(Panel::Main, "Copying files, please wait ...");
    const auto copy = [&](const UnitRow& unit) {
        const QString target = TablePath(database.folder, CopyName(unit));
        DeleteFiles(target, job);
        return WaitForFiles(target, 0, job) && CopyFiles(EventTablePath(unit.dir), database.folder, job) == 1 &&
               RenameFiles(EventTablePath(database.folder), FormatText("_%d", unit.number), job) == 1 &&
               WaitForFiles(target, 1, job);
    };
    if (!HoldsLiveTable(database, job) && std::ranges::all_of(units, copy))
        return true;
    job.LogStatusLine("ERROR CopyFilesToDBDir()");
    return false;
}

TableSchema MergedSchema()
{
    using enum FieldType;
    return {.fields = {{"DATETIME", Timestamp},
                       {"EVENTNUM", Integer},
                       {"UNITDESC", Text, UnitDescriptionSize},
                       {"UNITNUM", Integer},
                       {"EVENTCODE", Integer},
                       {"SUBCODE", Integer},
                       {"PRIORITY", Integer},
                       {"DESCRIPTION", Text, 255}},
            .key = {"DATETIME", "EVENTNUM", "UNITDESC", "UNITNUM"},
            .indexes = {{"EVENT_CODE_IDX", {"EVENTCODE"}}}};
}

/// Adds the undeleted events of the attached copies, in the order given.
TableResult<> InsertCopies(TTable& merged, const std::vector<std::pair<const UnitRow*, QString>>& copies, TJob& job)
{
    for (const auto& [unit, copy] : copies) {
        const QString insert = QString("INSERT INTO %1 SELECT DATETIME, EVENTNUM, ?, ?, EVENTCODE, SUBCODE, "
                                       "PRIORITY, DESCRIPTION FROM %2 WHERE %3")
                                   .arg(merged.SqlName(), copy, Undeleted);
        if (const auto inserted = merged.Execute(insert, {unit->description.left(UnitDescriptionSize), unit->number});
            !inserted)
            return inserted.Failure();
        job.StepProgress();
    }
    return {};
}

bool MergeEvents(const QString& folder, const std::vector<UnitRow>& units, TJob& job)
{
    // Attached tables cannot change inside a transaction, and SQLite takes at most ten at once.
    constexpr std::size_t MostAttached = 10;
    job.ShowStatus(Panel::Main, "Merging tables, please wait ...");
    const char* failureText = "Error creating EVENT_LOG_M";
    try {
        TTable merged = *TTable::OpenOrCreate(TablePath(folder, MergedTable), MergedSchema());
        merged.InterruptOn(job.StopToken());
        failureText = "Error indexing/deleting EVENTS_M";
        job.StartProgress(std::ssize(units));
        bool emptied = false;
        for (auto next = units.begin(); next != units.end();) {
            std::vector<std::pair<const UnitRow*, QString>> copies;
            TableResult<QString> attached = QString();
            for (; next != units.end() && copies.size() < MostAttached; ++next) {
                attached = merged.Attach(TablePath(folder, CopyName(*next)));
                if (!attached)
                    break;
                copies.emplace_back(&*next, *attached);
            }
            // A copy that cannot be opened ends the merge before anything of its batch is stored.
            if (!attached) {
                failureText = "Error opening qryTemp merging EVENTS_x";
                attached.OrThrow();
            }
            // One transaction for the lot: the units' events interleave by time, so a commit after each unit would
            // write most of the table again.
            merged
                .Transact([&]() -> TableResult<> {
                    if (!std::exchange(emptied, true)) {
                        if (const auto deleted = merged.DeleteWhere({}); !deleted)
                            return deleted.Failure();
                    }
                    failureText = "Error: Merging EVENTS_M";
                    return InsertCopies(merged, copies, job);
                })
                .OrThrow();
            merged.DetachAll().OrThrow();
        }
        return true;
    } catch (const Exception& failure) {
        job.LogFailure(failureText, failure);
        return false;
    }
}

RowFilter EventFilter(const EventSelection& selection)
{
    QStringList codes;
    for (int code = 0; code < EventCodeCount; ++code) {
        if (selection.codes[code])
            codes << QString::number(code);
    }
    return selection.frame.Filter(selection.codes.all() ? QString() : "EVENTCODE IN (" + codes.join(',') + ')');
}

QString EventOrderPart(QueryOrder order, bool merged)
{
    const QString byTime = "DATETIME ASC,EVENTNUM DESC";
    if (order == QueryOrder::TimeDescending)
        return "DATETIME DESC,EVENTNUM ASC";
    if (order == QueryOrder::Description)
        return "DESCRIPTION," + byTime;
    return order == QueryOrder::Unit && merged ? "UNITDESC," + byTime : byTime;
}

viewers::ResultSet QueryCopies(const QString& folder, const EventSelection& selection, TJob& job)
{
    const bool merged = selection.units.size() > 1;
    QStringList fields = merged ? QStringList{"DATETIME", "EVENTNUM", "UNITDESC", "DESCRIPTION"}
                                : QStringList{"DATETIME", "EVENTNUM", "DESCRIPTION", "DELETED"};
    // The titles are in capitals, whichever program created the table.
    for (QString& field : fields)
        field = QString("%1 AS %1").arg(field);
    RowFilter filter = EventFilter(selection);
    if (!merged)
        filter.where += QString(" AND ") + Undeleted;
    const QString sql = QString("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                            .arg(fields.join(','), merged ? MergedTable : CopyName(selection.units.front()),
                                 filter.where, EventOrderPart(selection.order, merged));
    return {*TFolderQuery::Run(folder, sql, filter.parameters, job.StopToken()), {"EVENTNUM", "DELETED"}};
}

} // namespace

std::optional<std::vector<UnitRow>> LoadUnitList(const DatabaseLocation& database, TJob& job)
{
    auto units = viewers::ReadUnits(database.unitTable, job);
    if (units)
        std::erase_if(*units, [](const UnitRow& unit) { return !TableExists(EventTablePath(unit.dir)); });
    return units;
}

TimeFrame GetDateTimeRange(const std::vector<UnitRow>& units, TJob& job)
{
    job.ShowStatus(Panel::Main, "Getting the Min/Max DateTimes ...");
    TimeFrame frame = TimeFrame::Now();
    for (const UnitRow& unit : units) {
        const QString path = EventTablePath(unit.dir);
        try {
            if (const auto span = viewers::TimeSpanOf(*TTable::Open(path, TableAccess::ReadOnly), {Undeleted}))
                frame.Include(*span);
        } catch (const Exception& failure) {
            job.LogFailure(FormatText("Error: GetDateTimeRange() : opening %s", path), failure);
            break;
        }
    }
    job.ShowStatus(Panel::Main, {});
    return frame;
}

std::optional<viewers::ResultSet> RunEventQuery(const DatabaseLocation& database, const EventSelection& selection,
                                                TJob& job)
{
    if (selection.units.empty() || !CopyFilesToDBDir(database, selection.units, job))
        return std::nullopt;
    if (selection.units.size() > 1 && !MergeEvents(database.folder, selection.units, job))
        return std::nullopt;
    job.ShowStatus(Panel::Main, "Running Query, please wait ...");
    try {
        return QueryCopies(database.folder, selection, job);
    } catch (const Exception& failure) {
        job.LogFailure("Error executing Query", failure);
        return std::nullopt;
    }
}

QStringList SetEventsDeleted(const EventSelection& selection, TJob& job)
{
    job.ShowStatus(Panel::Main, "Deleteing Events, please wait ...");
    job.StartProgress(std::ssize(selection.units));
    QStringList failed;
    for (const UnitRow& unit : selection.units) {
        try {
            TTable events = *TTable::Open(EventTablePath(unit.dir));
            events.InterruptOn(job.StopToken());
            events.UpdateWhere(EventFilter(selection), {{event_field::Deleted, true}}).OrThrow();
        } catch (const Exception& failure) {
            job.LogFailure("ERROR: btnDeleteClick()", failure);
            failed << unit.description;
        }
        job.StepProgress();
    }
    return failed;
}

} // namespace telvo::journview
