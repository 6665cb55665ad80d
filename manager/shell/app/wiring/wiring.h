#pragma once

// Each function joins one topic to the manager. startup.cpp has their order.

namespace telvo::manager {

class TManager;

void WireAlarms(TManager& manager);
void WireCTools(TManager& manager);
void WireCommSetup(TManager& manager);
void WireDialout(TManager& manager);
void WireDelivery(TManager& manager);
void WireEmailCalls(TManager& manager);
void WireInactivity(TManager& manager);
void WireIncomingCalls(TManager& manager);
void WireLadderUpload(TManager& manager);
void WireLaunchers(TManager& manager);
void WireLogDownloads(TManager& manager);
void WireMainWindow(TManager& manager);
void WireOptions(TManager& manager);
void WirePollingList(TManager& manager);
void WirePortStatus(TManager& manager);
void WireSchedule(TManager& manager);
void WireUnitList(TManager& manager);
void WireUnitWindow(TManager& manager);

} // namespace telvo::manager
