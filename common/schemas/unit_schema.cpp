#include "common/schemas/unit_schema.h"

namespace telvo {

using namespace unit_field;

TableSchema UnitTableSchema()
{
    using enum FieldType;
    return {.fields = {FieldDef{UnitDBIndex, Integer}.Required(),
                       {SlaveID, Integer},
                       {PortNum, Integer},
                       {Description, Text, 24},
                       {PhoneNum, Text, 32},
                       {LastUser, Text, 16},
                       {LastLogin, Timestamp},
                       {Dir, Text, 255}},
            .key = {UnitDBIndex},
            .keyName = UnitDBIndex};
}

UnitRow ToUnitRow(const TTableRecord& record)
{
    return {.number = record[UnitDBIndex].ToInt(),
            .slaveId = record[SlaveID].ToInt(),
            .portNum = record[PortNum].ToInt(),
            .description = record[Description].ToText(),
            .phoneNum = record[PhoneNum].ToText(),
            .lastUser = record[LastUser].ToText(),
            .lastLogin = record[LastLogin].ToDateTime(),
            .dir = record[Dir].ToText()};
}

NamedValues ValuesOf(const UnitRow& unit)
{
    return {{UnitDBIndex, unit.number},  {SlaveID, unit.slaveId},
            {PortNum, unit.portNum},     {Description, unit.description},
            {PhoneNum, unit.phoneNum},   {LastUser, unit.lastUser},
            {LastLogin, unit.lastLogin}, {Dir, unit.dir}};
}

TableResult<std::vector<UnitRow>> ReadUnitRows(const TTable& table)
{
    const auto records = table.Select();
    if (!records)
        return records.Failure();
    std::vector<UnitRow> units;
    for (const TTableRecord& record : *records)
        units.push_back(ToUnitRow(record));
    return units;
}

TableResult<std::optional<UnitRow>> FindUnitRow(const TTable& table, int number)
{
    const auto records = table.Select({.filter = {QuoteName(UnitDBIndex) + " = ?", {number}}});
    if (!records)
        return records.Failure();
    return records->empty() ? std::nullopt : std::optional(ToUnitRow(records->front()));
}

} // namespace telvo
