#pragma once

#include "manager/base/core/named_events.h"
#include "manager/link/lines/lines.h"
#include "manager/link/session/online_unit.h"
#include "manager/link/session/session_dialogs.h"
#include "platform/core/clock.h"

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
    /// Ends the last online session. Pumps messages.
    void Disconnect();
    /// The disconnect up to the logout, which the port thread then carries out by itself. Pumps messages.
    void BeginDisconnect();
    /// Whether `AdvanceDisconnect` has something to do.
    bool IsDue() const;
    /// Takes the disconnect on as far as it can go without waiting; true once the unit is offline.
    bool AdvanceDisconnect();
    /// Whether the wait for the next step may let every message through, as a pause does.
    bool PumpsAll() const;
    /// For the operator: "'Pump 1' on Comm 2".
    QString Description() const { return QuotedName() + " on Comm " + PortNumber(); }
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
    bool IsDetached() const;
    void Force();
    /// The call has gone while the unit was being logged out, and the port has yet to be told to forget the unit.
    bool LostCallInLogout() const;
    void HangUpAfterPause();
    void ExcuseLateness();
    /// Where the logout stands once the port has it.
    enum class Ending { LoggingOut, Pausing, Forcing, HangingUp, Over };
    /// Waits for the port to end the session: a pause, then the look for its answer.
    void AwaitPort(Ending ending);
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
    std::unique_ptr<TDisconnectProgress> FProgress;
    Ending FEnding = Ending::Over;
    /// The port was told to end the session without a logout, as its call had gone.
    bool FEndedLostCall = false;
    Instant FLogoutDeadline;
    Instant FPauseEnd;
    Instant FStageEnd;
};

} // namespace telvo::manager
