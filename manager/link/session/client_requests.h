#pragma once

#include "datalib/protocol.h"
#include "manager/link/session/open_units.h"

#include <map>
#include <memory>
#include <set>

namespace telvo::manager {

/// Serves what the library's clients ask about units and their data points. A unit's first subscription connects it,
/// and its last one releases it. All of this pumps messages, and may be entered again meanwhile.
class TClientRequests {
public:
    explicit TClientRequests(TOpenUnits& units);

    /// Takes "7kConnectUnit", "7kAddUAF", "7kRemoveUAF", "ForceUAFValue" and "UnforceUAF". False for any other message.
    bool Handle(const Message& message);

    void AddClientUaf(int unitNumber, int index, WindowHandle window);
    void RemoveClientUaf(int unitNumber, int index, WindowHandle window);
    void RemoteForce(int unitNumber, int index, float value);
    void RemoteUnforce(int unitNumber, int index);

private:
    void Connect(TOnlineUnit& unit, WindowHandle window);
    void Release(TOnlineUnit& unit);
    /// Tells the subscribers that the unit is gone, and forgets their points, so that the next one connects it again.
    void LoseCall(const POnlineUnit& entry);
    /// Drops the subscriptions of a client that has ended without removing them, which would keep its unit open.
    void ForgetWindow(int unitNumber, WindowHandle window);
    /// Forgets the unit's subscribers, but `asking`, whose process has ended.
    void ForgetEndedClients(int unitNumber, WindowHandle asking);

    TOpenUnits& FUnits;
    /// The units that are connecting for clients, each with the window that waits to hear of it.
    std::map<UnitId, WindowHandle> FConnecting;
    /// The units with an online session on behalf of their subscribers.
    std::set<UnitId> FConnected;
    /// Lets a deferred call see that this has gone.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace telvo::manager
