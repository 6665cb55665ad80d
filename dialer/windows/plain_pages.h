#pragma once

// The diagnostics window's smaller pages, each for a layout to own.

#include "dialer/server/dial_server.h"
#include "dialer/windows/diagnostic_page.h"

namespace telvo::dialer {

TDiagnosticPage* CreateVersionPage(TDialServer& server);
TDiagnosticPage* CreateMemoryPage();
TDiagnosticPage* CreateAutomationPage(const TClientList& clients);
TDiagnosticPage* CreatePortsPage(TAlarms& engine);
TDiagnosticPage* CreateUnitsPage(const TAlarms& engine);
TDiagnosticPage* CreateTasksPage(const TIdleTaskHandler& tasks);

} // namespace telvo::dialer
