#pragma once

#include "manager/link/registers/register_map.h"

#include <QString>

#include <cstdint>
#include <optional>

// What a unit's data points show, from the values in its map.

namespace telvo::manager {

/// The number that a part of a timer or counter, or a ladder bit, stands at; flags are 0 or 1. Nothing for a whole
/// timer or counter, or a point of another category.
std::optional<int> LadderPartValue(const TTelvoMap& map, const TUAF& point);

/// The value of the point with this code: "12.50 PSI", "Running", "Not Okay". "Error" when there is no such point,
/// and "error" when it has no value.
QString UafValueText(const TTelvoMap& map, std::int32_t code);
/// The name of an I/O point, and for any other point the text of its value register. "Error" when there is none.
QString UafDescriptionText(const TTelvoMap& map, std::int32_t code);

// For I/O points 0..143; any other gives "Error".

/// With its label, and a "*" while forced: "12.50* PSI", "Closed". Empty for a point that is not in use.
QString IOPointValueText(const TTelvoMap& map, int point);
/// "PSI"; for a digital point its state and what that counts as, "Closed=1.00".
QString IOPointUnitsText(const TTelvoMap& map, int point);
QString IOPointRealValueText(const TTelvoMap& map, int point);

} // namespace telvo::manager
