#pragma once

#include "common/status/windows/about_window.h"
#include "mimic/screen/design_tools.h"

namespace telvo::mimic {

/// The program's About window, which closing destroys.
TFrmAbout* CreateAboutWindow(const TWorkbench& workbench, const QString& title, QWidget* parent);

} // namespace telvo::mimic
