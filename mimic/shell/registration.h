#pragma once

#include "mimic/screen/design_tools.h"

#include <memory>

// The one place that names the folders the program is put together from.

namespace telvo::mimic {

/// Makes every component class known by its name.
void RegisterScreenClasses();

std::unique_ptr<TDesignTools> CreateDesignTools(TWorkbench& workbench);

} // namespace telvo::mimic
