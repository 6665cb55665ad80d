#include "manager/services/logs/core/data_log_tables.h"

#include "common/schemas/data_log_schema.h"
#include "common/schemas/database_location.h"
#include "platform/tables/table_files.h"

namespace telvo::manager {

namespace {

namespace field = uaf_map_field;

bool Describes(const TTableRecord& row, const LoggedPoint& point)
{
    return row[field::Uaf].ToText() == point.uaf && row[field::Description].ToText() == point.description &&
           row[field::Type].ToInt() == 0 && row[field::Units].ToText().isEmpty();
}

int LowestFreeId(const TableRecords& rowsById)
{
    int id = 0;
    for (const TTableRecord& row : rowsById) {
        if (row[field::UafId].ToInt() == id)
            ++id;
    }
    return id;
}

TableResult<> MapPoint(TTable& map, const LoggedPoint& point, MappedPoints& mapped)
{
    const TableResult<TableRecords> rows = map.Select();
    if (!rows)
        return rows.Failure();
    const auto found = std::ranges::find_if(*rows, [&](const TTableRecord& row) { return Describes(row, point); });
    if (found != rows->end()) {
        mapped.ids.push_back((*found)[field::UafId].ToInt());
        return {};
    }
    const int id = LowestFreeId(*rows);
    const auto inserted = map.Insert({{field::UafId, id},
                                      {field::Uaf, point.uaf},
                                      {field::Description, point.description},
                                      {field::Type, 0},
                                      {field::Units, ""}});
    if (!inserted)
        return inserted.Failure();
    mapped.ids.push_back(id);
    ++mapped.added;
    return {};
}

} // namespace

TDataLogTables::TDataLogTables(QString folder, int unitNumber) : FFolder(std::move(folder)), FUnitNumber(unitNumber) {}

bool TDataLogTables::Exist() const
{
    return TableExists(MapPath()) && TableExists(ReadingsPath());
}

TableResult<> TDataLogTables::Build() const
{
    if (!TableExists(MapPath())) {
        if (TableExists(ReadingsPath())) {
            if (TableResult<> renamed = RenameTable(ReadingsPath(), UnmappedPath()); !renamed)
                return renamed;
        }
        if (TableResult<> created = CreateTable(MapPath(), UafMapSchema()); !created)
            return created;
    }
    return TableExists(ReadingsPath()) ? TableResult<>() : CreateTable(ReadingsPath(), DataLogSchema());
}

TableResult<MappedPoints> TDataLogTables::MapPoints(std::span<const LoggedPoint> points) const
{
    TableResult<TTable> map = TTable::Open(MapPath());
    if (!map)
        return map.Failure();
    MappedPoints mapped;
    const TableResult<> stored = map->Transact([&]() -> TableResult<> {
        for (const LoggedPoint& point : points) {
            if (TableResult<> entered = MapPoint(*map, point, mapped); !entered)
                return entered;
        }
        return {};
    });
    if (!stored)
        return stored.Failure();
    return mapped;
}

TableResult<TTable> TDataLogTables::OpenReadings() const
{
    return TTable::Open(ReadingsPath());
}

QString TDataLogTables::MapPath() const
{
    return TablePath(FFolder, UafMapTableName(FUnitNumber));
}

QString TDataLogTables::ReadingsPath() const
{
    return TablePath(FFolder, DataLogTableName(FUnitNumber));
}

QString TDataLogTables::UnmappedPath() const
{
    for (int number = 1;; ++number) {
        const QString path = TablePath(FFolder, QString("Unmapped_%1_%2").arg(FUnitNumber).arg(number));
        if (!TableExists(path))
            return path;
    }
}

} // namespace telvo::manager
