#pragma once

// What the dial-out server is told of a unit and its alarm, from the registers as last read.

#include "kits/siren/destinations.h"
#include "manager/link/session/online_unit.h"

#include <vector>

namespace telvo::manager {

/// The unit's week, encoded for `IniUnit`.
QString CallZonesOf(const TTelvoMap& map);

dialer::AlarmDetails AlarmDetailsOf(const TOnlineUnit& unit, int alarm);

/// The registers that the three above read for the alarm, as far as the map's values tell: the destinations of its
/// call list, and the points of its source, become known as its call list and source are read.
std::vector<int> HandOffRegisters(const TTelvoMap& map, int alarm);

/// Those of the alarm's call list that can be called. The log says why each of the others is left out.
dialer::TDestinations BuildDestinations(const TOnlineUnit& unit, int alarm);

} // namespace telvo::manager
