#pragma once

// "units.db": every unit the suite knows. The manager owns it, and the other programs read it.

#include "platform/tables/table.h"

#include <QString>

#include <optional>
#include <vector>

namespace telvo {

namespace unit_field {
inline constexpr auto UnitDBIndex = "UnitDBIndex";
inline constexpr auto SlaveID = "SlaveID";
inline constexpr auto PortNum = "PortNum";
inline constexpr auto Description = "Description";
inline constexpr auto PhoneNum = "PhoneNum";
inline constexpr auto LastUser = "LastUser";
inline constexpr auto LastLogin = "LastLogin";
inline constexpr auto Dir = "Dir";
} // namespace unit_field

/// The port number of a unit that any telephone modem may call.
inline constexpr int AnyModemPort = 99;

struct UnitRow {
    int number = 0; ///< Names the unit's folder, its shared data points and its log tables.
    int slaveId = 0;
    int portNum = 0; ///< 0 to 4, or `AnyModemPort`.
    QString description;
    QString phoneNum;
    QString lastUser;
    std::optional<DateTime> lastLogin;
    QString dir; ///< Without a closing separator.

    bool operator==(const UnitRow&) const = default;
};

TableSchema UnitTableSchema();

UnitRow ToUnitRow(const TTableRecord& record);
NamedValues ValuesOf(const UnitRow& unit);

/// All units, by number.
TableResult<std::vector<UnitRow>> ReadUnitRows(const TTable& table);
TableResult<std::optional<UnitRow>> FindUnitRow(const TTable& table, int number);

} // namespace telvo
