#pragma once

#include "datalib/shared/control_map.h"
#include "datalib/shared/uaf_map_list.h"
#include "datalib/unit_table.h"

#include <optional>

namespace telvo::datalib {

/// All that the library keeps for the process that loaded it.
struct LibraryState {
    QString programFolder;
    TdmdllUnitDB unitTable;
    TControlMap control;
    TUAFMapList maps;
    /// The bytes of the last ladder transfer that this process offered or took.
    std::optional<TShareMap> ladderMap;
    WindowHandle serverWindow = NoWindow;
    bool serverMode = false;
};

/// The state for the installation that the process belongs to. It is made at the first call rather than while
/// the library loads, where a failure could reach no caller. Throws an `Exception` without shared memory.
LibraryState& Library();

} // namespace telvo::datalib
