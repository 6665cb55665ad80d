#pragma once

namespace telvo::mimic {

/// Registers the editors of data points, units, fonts, pictures, file names and dynamic properties.
void RegisterStandardEditors();

} // namespace telvo::mimic
