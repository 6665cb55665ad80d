#include "tests/viewers/site/site.h"

#include "common/schemas/data_log_schema.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"

namespace telvo::test {

QString SiteTable(const QString& name)
{
    return ResolvePath(TablePath(ReadDatabaseLocation().folder, name));
}

qint64 RowCount(const QString& path, const RowFilter& filter)
{
    return *TTable::Open(path)->Count(filter);
}

UnitRow AddUnit(int number, const QString& description)
{
    const DatabaseLocation database = ReadDatabaseLocation();
    const UnitRow unit{.number = number, .description = description, .dir = database.folder + QString::number(number)};
    MakeFolder(unit.dir).OrThrow();
    TTable::OpenOrCreate(database.unitTable, UnitTableSchema())->Insert(ValuesOf(unit)).OrThrow();
    return unit;
}

double ReadingOf(int unit, int point, int record)
{
    return 100 * unit + 30 * point + 0.25 * (record % RecordsPerDay);
}

void AddDataLog(int unit, const QStringList& points, int records)
{
    std::vector<FieldValues> rows;
    for (int id = 1; id <= points.size(); ++id)
        rows.push_back({id, QString("I,0,%1").arg(id), points[id - 1], 0, "ft"});
    TTable::Create(SiteTable(UafMapTableName(unit)), UafMapSchema())->InsertAll(rows).OrThrow();

    rows.clear();
    for (int record = 0; record < records; ++record) {
        for (int id = 1; id <= points.size(); ++id)
            rows.push_back({FirstReading + record * LogInterval, id, ReadingOf(unit, id, record)});
    }
    TTable::Create(SiteTable(DataLogTableName(unit)), DataLogSchema())->InsertAll(rows).OrThrow();
}

void AddEvents(const UnitRow& unit, const std::vector<int>& codes, int count)
{
    std::vector<FieldValues> rows;
    for (int event = 0; event < count; ++event) {
        const int code = codes[event % codes.size()];
        rows.push_back(InFieldOrder({.time = FirstReading + std::chrono::minutes(event),
                                     .code = code,
                                     .description = QString("Code %1").arg(code)}));
    }
    TTable::OpenOrCreate(EventTablePath(unit.dir), ManagerEventSchema())->InsertAll(rows).OrThrow();
}

} // namespace telvo::test
