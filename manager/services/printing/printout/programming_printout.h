#pragma once

#include "manager/link/registers/register_map.h"

#include <QStringList>

namespace telvo::manager {

/// A unit's configuration as the map holds it, in rows of two cells: name and value. No password or code is shown.
QStringList ProgrammingPrintout(const TTelvoMap& map);

} // namespace telvo::manager
