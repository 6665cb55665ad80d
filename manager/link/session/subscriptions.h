#pragma once

#include "manager/link/port/polling_control.h"
#include "manager/link/registers/unit_entry.h"
#include "platform/messages/message.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace telvo::manager {

struct TUAFWatcher {
    WindowHandle window = 0;
    /// What the point was when this window subscribed, or first became once its module was known. A change of
    /// modules may give its place in the table to a point of another kind, whose values are not this window's.
    UafSource category = UafSource::Unassigned;
};

struct TUAFSubscription {
    int index = 0;
    int registerIndex = 0;
    /// A window that has subscribed twice is listed twice.
    std::vector<TUAFWatcher> windows;
};

/// The data points of one unit that clients watch: keeps them polled, and their values in the library's table.
class TSubscriptions {
public:
    TSubscriptions(POnlineUnit unit, TPollingControl& polling);

    /// Pushes the present value at once. False for a point without a value register.
    bool SubscribeUaf(int index, WindowHandle window);
    /// False when the window has no such subscription.
    bool UnsubscribeUaf(int index, WindowHandle window);
    void UnsubscribeAllUafs();
    const TUAFSubscription* FindSubscription(int index) const;
    /// The points that the window subscribes to, each as often as it has.
    std::vector<int> PointsOf(WindowHandle window) const;
    /// Each subscribing window once.
    std::vector<WindowHandle> Windows() const;
    /// Told, soon after, of each window that a value could not reach because its process has ended.
    std::function<void(WindowHandle)> onWindowGone;
    /// Of all windows together.
    int Count() const { return FCount; }

    /// Pushes the points of this register that have changed; with `force`, all of them.
    void RegisterRead(int registerIndex, bool force);
    /// For the next connection, after the polling thread has dropped all polls of the unit.
    void RenewPolls();

private:
    /// To the `windows` that watch the point as the kind that it now is.
    void PushUafValue(int point, const std::vector<WindowHandle>& windows, bool force, std::uint8_t status,
                      float value);

    const POnlineUnit FUnit;
    TPollingControl& FPolling;
    std::vector<TUAFSubscription> FList;
    int FCount = 0;
};

} // namespace telvo::manager
