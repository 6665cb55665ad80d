#include "viewers/core/unit_list.h"

#include "platform/core/number_text.h"
#include "platform/tables/table_files.h"

namespace telvo::viewers {

std::optional<std::vector<UnitRow>> ReadUnits(const QString& unitTable, TJob& job)
{
    if (!TableExists(unitTable)) {
        job.LogStatusLine(FormatText("Error: %s does not exist", unitTable));
        return std::nullopt;
    }
    try {
        return *ReadUnitRows(*TTable::Open(unitTable, TableAccess::ReadOnly));
    } catch (const Exception& failure) {
        job.LogFailure("Error: Opening Units.db", failure);
        return std::nullopt;
    }
}

} // namespace telvo::viewers
