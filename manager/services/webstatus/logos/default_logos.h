#pragma once

namespace telvo::manager {

/// Supplies "torvel.jpg" and "halvern.jpg" where the settings name them as default logos and they are missing. A
/// failure is logged.
void InstallDefaultLogos();

} // namespace telvo::manager
