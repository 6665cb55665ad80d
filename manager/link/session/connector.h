#pragma once

#include "manager/base/core/named_events.h"
#include "manager/link/lines/lines.h"
#include "manager/link/session/online_unit.h"
#include "manager/link/session/session_dialogs.h"

#include <chrono>
#include <functional>
#include <memory>

namespace telvo::manager {

/// One connect or disconnect of a unit, for `TOnlineUnit`. It keeps the unit's object alive, and goes on to give
/// the port back even when the unit is freed inside one of its waits.
class TConnector {
public:
    explicit TConnector(TOnlineUnit& unit);

    /// Leaves the unit online with one session, or else offline.
    void Connect(bool quiet, const Credentials& logon);
    void Disconnect();
    /// Has the port forget a unit whose last, offline session has closed.
    void EndOffline();

private:
    void ShowError(const QString& text) const;
    bool ChoosePort();
    std::optional<int> FreeModemPort() const;
    bool Establish(TConnectProgress& progress, const Credentials& logon);
    bool Login(const Credentials& logon);
    void GoOnline(TConnectProgress& progress);
    void GiveUp();

    void RemovePolls();
    void ClearQueue();
    void LogOut();
    /// In place of the logout, when the call has gone.
    void EndLostCall();
    bool Repeat(TEvent& done, const std::function<void()>& request, const QString& retryText);
    bool AwaitEvent(TEvent& event, std::chrono::milliseconds timeout) const;
    bool AwaitDetached(std::chrono::milliseconds timeout) const;
    void EndSession(SessionEnd how) const;

    TModbusPort& Port() const { return FLines.Port(FUnit->PortIndex()); }
    QString QuotedName() const { return "'" + FUnit->Name() + "'"; }
    QString PortNumber() const { return QString::number(FUnit->PortIndex() + 1); }

    const std::shared_ptr<TOnlineUnit> FUnit;
    TLines& FLines;
    NamedEvents FEvents;
    bool FQuiet = false;
};

} // namespace telvo::manager
