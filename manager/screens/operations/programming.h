#pragma once

// A unit's whole programming, to and from a file. All of this pumps messages.

#include "manager/link/session/online_unit.h"
#include "platform/core/result.h"

#include <functional>

namespace telvo::manager {

/// First reads the configuration registers that a connect leaves unread.
Result<> SaveProgramming(TOnlineUnit& unit, const QString& path);

/// Sends what a programming file would change, then resets the unit's control processor.
class TProgrammingUpload {
public:
    TProgrammingUpload(TOnlineUnit& unit, std::function<void(const QString&)> showStatus);

    /// False when the last status is one that the operator must be given time to read.
    bool Run(const QString& path);
    void Abort() { FAborted = true; }
    /// By `Abort`, or by the end of the connection.
    bool IsAborted() const { return FAborted || FUnit->State() != UnitState::Online; }

private:
    void SendUpdates(int count);
    bool ResetControlCpu();
    void Abandon();
    void Show(const QString& status);

    const std::shared_ptr<TOnlineUnit> FUnit;
    const std::function<void(const QString&)> FShowStatus;
    QString FStatus;
    bool FAborted = false;
};

} // namespace telvo::manager
