#pragma once

#include "datalib/shared/layouts.h"
#include "datalib/shared/share_map.h"

#include <vector>

namespace telvo::datalib {

/// The control block, "7kControl": the client windows, the ladder client and the mailbox.
class TControlMap : private TShareMap {
public:
    TControlMap();

    /// Gives the window a slot unless it has one. False when living windows hold them all, or for no window.
    bool RegisterClient(WindowHandle window);
    std::vector<WindowHandle> Clients() const;

    void SetUafCount(int count) { Shared(Block().UafCount) = count; }
    WindowHandle LadderWindow() const { return Shared(Block().LadderWindow); }
    void SetLadderWindow(WindowHandle window) { Shared(Block().LadderWindow) = window; }

    /// Pumps messages until the mailbox is free, and again until the command is answered.
    int SendCommand(int command, int param);
    bool CheckForCommand(int& command, int& param) const;
    void SendResult(int result);

private:
    TControlBlock& Block() const { return *reinterpret_cast<TControlBlock*>(View().data()); }
    bool TakeFreeSlot(WindowHandle window);
    void FreeSlotsOfDeadWindows();
};

} // namespace telvo::datalib
