#include "viewers/readings/catalogue.h"

#include "common/schemas/data_log_schema.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "platform/tables/table_files.h"
#include "viewers/core/unit_list.h"

#include <QRegularExpression>

#include <algorithm>

namespace telvo::histview {
namespace {

bool HasMap(const QString& folder, int unit)
{
    return TableExists(TablePath(folder, UafMapTableName(unit)));
}

std::vector<TUnitRec> ListArchives(const QString& folder, const std::vector<TUnitRec>& liveUnits, TJob& job)
{
    std::vector<TUnitRec> archives;
    for (const QString& path : FindFiles(TablePath(folder, "Archive_*"))) {
        const QString file = FileNameOf(path);
        const auto index = UnitOfArchive(file);
        if (!index)
            job.LogStatusLine(FormatText("%s is not an Archive file", file));
        if (!index || !HasMap(folder, *index))
            continue;
        const QString table = WithExtension(file, {});
        QString text = "Archive_" + table.section('_', 1);
        if (const auto live = std::ranges::find(liveUnits, *index, &TUnitRec::index); live != liveUnits.end())
            text += '_' + live->listText;
        archives.push_back({*index, text, table});
    }
    return archives;
}

TableRecords ReadMap(const QString& folder, int unit, TJob& job)
{
    try {
        return *TTable::Open(TablePath(folder, UafMapTableName(unit)), TableAccess::ReadOnly)->Select();
    } catch (const Exception&) {
        job.LogStatusLine(FormatText("Error: opening UafMap_%d", unit));
        throw;
    }
}

} // namespace

QString TUafRec::ListLine() const
{
    return QStringList{unit.listText, uaf, description, units}.join("   ");
}

std::optional<int> UnitOfArchive(const QString& fileName)
{
    static const QRegularExpression name(R"(^archive_(\d{1,9})(\D|$))", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(fileName);
    return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
}

std::vector<TUnitRec> LoadUnits(const DatabaseLocation& database, TJob& job)
{
    const auto rows = viewers::ReadUnits(database.unitTable, job);
    if (!rows)
        return {};
    std::vector<TUnitRec> units;
    for (const UnitRow& row : *rows) {
        const QString table = DataLogTableName(row.number);
        if (!TableExists(TablePath(database.folder, table)) || !HasMap(database.folder, row.number))
            continue;
        const bool usable =
            !row.description.isEmpty() && std::ranges::find(units, row.description, &TUnitRec::listText) == units.end();
        units.push_back({row.number, usable ? row.description : FormatText("UNIT_%d", row.number), table});
    }
    std::ranges::copy(ListArchives(database.folder, units, job), std::back_inserter(units));
    return units;
}

std::vector<TUafRec> LoadDataPoints(const QString& folder, const std::vector<TUnitRec>& units, TJob& job)
{
    using namespace uaf_map_field;
    std::vector<TUafRec> points;
    int unnamed = 0;
    for (const TUnitRec& unit : units) {
        for (const TTableRecord& row : ReadMap(folder, unit.index, job)) {
            TUafRec point{unit, row[UafId].ToInt(), row[Uaf].ToText(), row[Description].ToText(), row[Units].ToText()};
            if (point.description.isEmpty())
                point.description = QString(point.uaf).replace(',', '_') + FormatText("_DUP_%d", unnamed++);
            points.push_back(std::move(point));
        }
    }
    return points;
}

TimeFrame GetQueryDateTimeRange(const Selection& selection, TJob& job)
{
    TimeFrame frame = TimeFrame::Now();
    for (const TUnitRec& unit : selection.units) {
        if (std::ranges::count(selection.points, unit, &TUafRec::unit) == 0)
            continue;
        job.ShowStatus(Panel::Main, FormatText("Getting the Min/Max DateTimes for %s ...", unit.table));
        const TTable table = *TTable::Open(TablePath(selection.folder, unit.table), TableAccess::ReadOnly);
        job.LogStatusLine(FormatText("GetQueryDateTimeRange() returned %d records", *table.Count()));
        if (const auto span = viewers::TimeSpanOf(table))
            frame.Include(*span);
    }
    job.ShowStatus(Panel::Main, {});
    return frame;
}

} // namespace telvo::histview
