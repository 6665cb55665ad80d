#pragma once

#include "common/schemas/unit_schema.h"
#include "viewers/core/job.h"

namespace telvo::viewers {

inline constexpr int MaxSelectedUnits = 8;
inline constexpr auto TooManyUnitsText = "Maximum Units are already selected,%d";

/// The rows of the unit table; nothing, after a log line, when it cannot be read.
std::optional<std::vector<UnitRow>> ReadUnits(const QString& unitTable, TJob& job);

} // namespace telvo::viewers
