#pragma once

// A unit's downloaded data log, in the database folder: the logged points, and one row per reading.

#include "platform/tables/table_schema.h"

#include <QString>

namespace telvo {

namespace data_log_field {
inline constexpr auto Time = "DATETIME";
inline constexpr auto UafId = "UAF_ID";
inline constexpr auto Reading = "READING"; ///< Null when the unit logged something that is not a number.
} // namespace data_log_field

namespace uaf_map_field {
inline constexpr auto UafId = data_log_field::UafId;
inline constexpr auto Uaf = "UAF";
inline constexpr auto Description = "DESCRIPTION";
inline constexpr auto Type = "TYPE";
inline constexpr auto Units = "UNITS";
} // namespace uaf_map_field

/// "DATALOG_5" and "UAFMAP_5"; `TablePath` gives their files.
QString DataLogTableName(int unit);
QString UafMapTableName(int unit);

TableSchema DataLogSchema();
TableSchema UafMapSchema();

} // namespace telvo
