#include "ladder/editor/state/unit_link.h"

#include "common/schemas/database_location.h"
#include "common/schemas/unit_schema.h"
#include "ladder/editor/model/operands.h"

namespace telvo::ladder {

QString UnitLinkStateText(UnitLinkState state)
{
    constexpr const char* Texts[] = {"Telvo server not running", "No Unit selected", "Not Connected", "Connected",
                                     "OffLine"};
    return Texts[static_cast<int>(state)];
}

Result<std::vector<NamedUnit>> ReadUnitEntries()
{
    const auto table = TTable::Open(ReadDatabaseLocation().unitTable);
    if (!table)
        return Error{table.Message()};
    const auto rows = ReadUnitRows(*table);
    if (!rows)
        return Error{rows.Message()};
    std::vector<NamedUnit> units;
    for (const UnitRow& row : *rows)
        units.push_back({row.number, row.description});
    return units;
}

TUnitLink::~TUnitLink()
{
    Choose(std::nullopt, true);
}

void TUnitLink::Choose(const std::optional<NamedUnit>& unit, bool offLine)
{
    if (FUnit)
        CloseUAFMap(FUnit->number);
    FUnit = offLine ? std::nullopt : unit;
    if (offLine)
        FState = UnitLinkState::OffLine;
    else if (!InitializeDLL(FClient))
        FState = UnitLinkState::ServerNotRunning;
    else if (!FUnit)
        FState = UnitLinkState::NoUnitSelected;
    else
        FState = OpenUAFMap(FUnit->number) ? UnitLinkState::Connected : UnitLinkState::NotConnected;
}

bool TUnitLink::CheckUafInUnitSelected(const QString& operand) const
{
    return FState == UnitLinkState::OffLine || CheckUAF(SelectedUnit(), FirstFields(operand, 3));
}

} // namespace telvo::ladder
