#pragma once

#include "netdelivery/upgrader/model/manifest.h"

#include <set>

namespace telvo::upgrader {

/// The types of module that the operator wants upgraded.
using TypeMask = std::set<ModuleType>;

/// One row of the status grid.
struct TGridData {
    TFileData module;
    QString status;
    bool needed = false;
    bool obsolete = false;
    bool refused = false;
};

/// The rows for what is `offered` against what is `local`. Marks the offered modules that are needed.
std::vector<TGridData> CompareManifests(Modules& offered, const Modules& local, const TypeMask& selected);

/// The modules of the needed rows.
Modules NeededModules(const std::vector<TGridData>& rows);
qint64 TotalSize(const Modules& modules);

} // namespace telvo::upgrader
