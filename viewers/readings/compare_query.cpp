#include "viewers/readings/compare_query.h"

#include "common/schemas/data_log_schema.h"
#include "platform/core/number_text.h"
#include "platform/tables/table_files.h"
#include "viewers/readings/slices.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace telvo::histview {
namespace {

using viewers::TimeField;

constexpr auto CompareTable = "DATALOG_C";
constexpr qsizetype NameBudget = 24;
constexpr qsizetype RoomForSuffix = 3;

/// For each UAF_ID of one unit, the position of its field in the table.
using FieldsOfPoints = std::map<int, std::size_t>;

QString MakeColumnName(const QString& text, qsizetype& budget)
{
    static const QRegularExpression other("[^0-9A-Z_]");
    const QString name = text.toUpper().replace(other, "_").right(budget);
    budget -= name.size();
    return name;
}

std::optional<TTable> BuildCompareTbl(const Selection& selection, TJob& job)
{
    job.ShowStatus(Panel::Main, "Building DataLog table, please wait ...");
    TableSchema schema{.fields = {FieldDef{TimeField, FieldType::Timestamp}.Required()}, .key = {TimeField}};
    for (const QString& name : CompareColumnNames(selection))
        schema.fields.push_back({name, FieldType::Float});
    try {
        const QString path = TablePath(selection.folder, CompareTable);
        DeleteTable(path).OrThrow();
        return *TTable::Create(path, schema);
    } catch (const Exception& failure) {
        job.LogStatusLine(FormatText("Error: BuildCompareTbl(): %s", MessageOf(failure)));
        return std::nullopt;
    }
}

/// The unit's selected points that its map still holds: a number may have gone to another point since they were listed.
FieldsOfPoints MarkLoggedUafs(const Selection& selection, const TUnitRec& unit, TJob& job)
{
    job.ShowStatus(Panel::Detail, FormatText("Checking logged Data Points for unit <%s>", unit.listText));
    FieldsOfPoints fields;
    try {
        const TTable map =
            *TTable::Open(TablePath(selection.folder, UafMapTableName(unit.index)), TableAccess::ReadOnly);
        for (std::size_t column = 0; column < selection.points.size(); ++column) {
            const TUafRec& point = selection.points[column];
            const auto row = point.unit == unit ? *map.Find({point.id}) : std::nullopt;
            if (row && (*row)[uaf_map_field::Uaf].ToText() == point.uaf)
                fields[point.id] = column + 1;
        }
    } catch (const Exception& failure) {
        job.LogFailure("Error: PopulateCompareTbl(): Opening " + unit.table + ", checking for logged UAF's", failure);
    }
    return fields;
}

/// Adds the rows; where another unit has made one of that time already, only this unit's fields are set.
void StoreRows(TTable& target, const std::vector<FieldValues>& rows, const FieldsOfPoints& fields)
{
    const auto store = [&]() -> TableResult<> {
        const InsertOutcome outcome = *target.InsertAll(rows, OnDuplicate::Skip);
        for (const std::size_t position : outcome.skipped) {
            NamedValues readings;
            for (const auto& [id, field] : fields)
                readings.push_back({target.Fields()[field].name, rows[position][field]});
            target.Update({rows[position].front()}, readings).OrThrow();
        }
        return {};
    };
    target.Transact(store).OrThrow();
}

bool AddUAFsOfUnit(TTable& target, TTable& source, const TimeFrame& frame, const TUnitRec& unit,
                   const FieldsOfPoints& fields, TJob& job)
{
    QStringList ids;
    for (const auto& [id, field] : fields)
        ids << QString::number(id);
    qint64 added = 0;
    return ForEachSlice(source, frame, job, [&](const TimeFrame& slice) {
        std::vector<FieldValues> rows;
        const auto fold = [&](const TTableRecord& reading) {
            if (rows.empty() || rows.back().front() != reading[0])
                rows.emplace_back(target.Fields().size()).front() = reading[0];
            rows.back()[fields.at(reading[1].ToInt())] = reading[2];
            ++added;
        };
        const RowFilter filter = slice.Filter("UAF_ID IN (" + ids.join(',') + ')');
        const QString sql = QString("SELECT DATETIME, UAF_ID, READING FROM %1 WHERE %2 ORDER BY DATETIME, UAF_ID");
        source.ForEach(sql.arg(source.SqlName(), filter.where), filter.parameters, fold).OrThrow();
        StoreRows(target, rows, fields);
        job.ShowStatus(Panel::Detail, FormatText("%d Data Points added from unit <%s>", added, unit.listText));
    });
}

bool PopulateCompareTbl(TTable& target, const Selection& selection, TJob& job)
{
    job.ShowStatus(Panel::Main, "Populating DataLog table, please wait ...");
    for (const TUnitRec& unit : selection.units) {
        if (std::ranges::count(selection.points, unit, &TUafRec::unit) == 0)
            continue;
        const FieldsOfPoints fields = MarkLoggedUafs(selection, unit, job);
        auto source = TTable::Open(TablePath(selection.folder, unit.table), TableAccess::ReadOnly);
        try {
            if (!AddUAFsOfUnit(target, *source, selection.frame, unit, fields, job))
                return false;
        } catch (const Exception& failure) {
            if (source)
                job.LogStatusLine("Error: AddUAFsOfUnit(): " + MessageOf(failure));
            else
                job.LogFailure("Error: PopulateCompareTbl(): Opening " + unit.table, failure);
            return false;
        }
    }
    return true;
}

} // namespace

QStringList CompareColumnNames(const Selection& selection)
{
    QStringList parts;
    QStringList names;
    int duplicates = 0;
    for (const TUafRec& point : selection.points) {
        qsizetype budget = NameBudget;
        const QString prefix = selection.units.size() > 1 ? MakeColumnName(point.unit.listText, budget) + '_' : "";
        QString part = MakeColumnName(point.description, budget);
        const QString stem = part.mid(std::max<qsizetype>(0, RoomForSuffix - budget));
        while (parts.contains(part) || names.contains(prefix + part) || prefix + part == TimeField)
            part = stem + FormatText("_%d", duplicates++);
        parts << part;
        names << prefix + part;
    }
    return names;
}

std::optional<viewers::ResultSet> RunCompareQuery(const Selection& selection, TJob& job)
{
    std::optional<TTable> table = BuildCompareTbl(selection, job);
    const bool complete = table && PopulateCompareTbl(*table, selection, job);
    job.ShowStatus(Panel::Main, complete ? "Query complete" : "Query aborted");
    job.ShowStatus(Panel::Detail, {});
    if (!table)
        return std::nullopt;
    return viewers::ResultSet{*TFolderQuery::Run(selection.folder, "SELECT * FROM DATALOG_C ORDER BY DATETIME")};
}

void DeleteWorkingTables(const QString& folder)
{
    // One that somebody else has open stays, and is replaced by the next query.
    for (const char* name : {"DataLog_M", "UafMap_M", CompareTable})
        std::ignore = DeleteTable(TablePath(folder, name));
}

} // namespace telvo::histview
