#pragma once

// Changes of a unit's name and address, which the unit, its session and the unit table must all follow.

#include "manager/link/session/online_unit.h"

namespace telvo::manager {

/// Takes the text of the name register into the session, the unit table and the name of the unit's directory. An
/// empty one is replaced in the unit first; call again when that write is acknowledged.
void AdoptUnitName(TOnlineUnit& unit);

/// False when the old address still holds. Pumps messages.
bool ChangeSlaveAddress(TOnlineUnit& unit, int address);

} // namespace telvo::manager
