#include "common/schemas/unit_schema.h"
#include "datalib/library_state.h"
#include "datalib/telvo_lib.h"

namespace telvo {

using datalib::Library;

std::vector<NamedUnit> GetUnitNames()
{
    std::vector<NamedUnit> units;
    for (const UnitRow& row : ReadUnitRows(Library().unitTable.Table()).Value())
        units.push_back({row.number, row.description});
    return units;
}

QString GetUnitName(int unit)
{
    constexpr auto NotFound = "Unit Not Found";
    try {
        const std::optional<UnitRow> row = FindUnitRow(Library().unitTable.Table(), unit).Value();
        return row ? row->description : NotFound;
    } catch (const Exception&) {
        return NotFound;
    }
}

void OpenDB()
{
    Library().unitTable.Open();
}

void CloseDB()
{
    Library().unitTable.Close();
}

} // namespace telvo
