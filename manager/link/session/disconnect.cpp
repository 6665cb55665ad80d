#include "manager/base/core/private_messages.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/status_log.h"
#include "manager/link/session/connector.h"
#include "manager/link/session/open_units.h"

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto StepTimeout = 21s;
/// Between a request to a thread and the first look for its confirmation.
constexpr auto RequestPause = 500ms;
constexpr auto ConfirmationTimeout = 1s;
constexpr auto RetryPause = 2500ms;
constexpr auto LogoutTimeout = 5s;
constexpr auto LogoutRetryPause = 2s;
constexpr auto HangUpPause = 100ms;
constexpr auto RecheckInterval = 10ms;

/// The number is the outcome of the wait, and a wait here can only time out.
const QString FailedTo = QStringLiteral("Failed (1) to ");

} // namespace

void TConnector::Disconnect()
{
    BeginDisconnect();
    while (!AdvanceDisconnect()) {
        const bool all = PumpsAll();
        PumpOptions options = all ? PumpOptions() : SelectivePump();
        options.recheckEvery = RecheckInterval;
        PumpUntil([this, all] { return IsDue() || PumpsAll() != all; }, StepTimeout, options);
    }
}

void TConnector::BeginDisconnect()
{
    FUnit->SetState(UnitState::Disconnecting);
    FLines.Polling().RequestRemovePoll(FUnit->Entry(), reg::AlarmsExist);
    emit FUnit->Owner().Disconnecting(FUnit->Entry());
    // The alarms have left the screen, so the next connection must find them new.
    FUnit->FAlarmStates.reset();
    FProgress = FUnit->Owner().Dialogs().ShowDisconnecting("Disconnecting: " + QuotedName());

    FProgress->SetStep(DisconnectStep::RemovePolls, "Working...");
    RemovePolls();
    ClearQueue();
    FProgress->SetStep(DisconnectStep::RemovePolls, "Done.");

    FProgress->SetStep(DisconnectStep::ClosePort, "Working...");
    PumpMessages(false);
    FLogoutDeadline = Clock::After(StepTimeout);
    // A call that has gone carries no logout, and its unit is only to be forgotten.
    FEndedLostCall = FUnit->CallLost();
    EndSession(FEndedLostCall ? EndFailedConnect : EndIfLoggedOut);
    AwaitPort(Ending::LoggingOut);
}

bool TConnector::PumpsAll() const
{
    // The pause before the first look for the port's answer lets every message through, as the pauses do.
    const bool awaitsPort = FEnding == Ending::LoggingOut || FEnding == Ending::Forcing;
    return FEnding == Ending::Pausing || FEnding == Ending::HangingUp || (awaitsPort && !Clock::HasPassed(FPauseEnd));
}

bool TConnector::IsDue() const
{
    const bool waitsForPort = FEnding == Ending::LoggingOut || FEnding == Ending::Forcing;
    return FEnding == Ending::Over || Clock::HasPassed(FStageEnd) ||
           (waitsForPort && (IsDetached() || FLines.IsStopped())) || LostCallInLogout();
}

bool TConnector::LostCallInLogout() const
{
    const bool loggingOut = FEnding == Ending::LoggingOut || FEnding == Ending::Pausing;
    return loggingOut && !FEndedLostCall && FUnit->CallLost() && !IsDetached() && !FLines.IsStopped();
}

bool TConnector::AdvanceDisconnect()
{
    // A call that goes after the port's look at it, as the logout went unanswered, leaves nobody to log out.
    if (LostCallInLogout()) {
        FEndedLostCall = true;
        EndSession(EndFailedConnect);
        // The port forgets the unit once its try on the dead line is over, however long the unit's time-outs are.
        AwaitPort(Ending::LoggingOut);
        FStageEnd = std::max(FStageEnd, FLogoutDeadline);
    }
    // The waits are the longest that a unit which does not answer is given; one that answers is not kept waiting.
    switch (FEnding) {
    case Ending::LoggingOut:
        if (IsDetached()) {
            AddStatusMessage(1, QuotedName() + " disconnected.");
            HangUpAfterPause();
        } else if (FLines.IsStopped()) {
            Force();
        } else if (Clock::HasPassed(FStageEnd)) {
            ExcuseLateness();
            // A call that has gone is not logged out again.
            if (FEndedLostCall || Clock::HasPassed(FLogoutDeadline)) {
                Force();
            } else {
                FEnding = Ending::Pausing;
                FStageEnd = Clock::After(LogoutRetryPause);
            }
        }
        break;
    case Ending::Pausing:
        if (Clock::HasPassed(FStageEnd)) {
            ExcuseLateness();
            AddStatusMessage(3, "Could not logout of " + QuotedName() + ", disconnecting anyway...");
            EndSession(EndAfterLogout);
            if (FLines.IsStopped())
                Force();
            else
                AwaitPort(Ending::LoggingOut);
        }
        break;
    case Ending::Forcing:
        if (IsDetached()) {
            AddStatusMessage(2, "Forced disconnect of: " + QuotedName() + "!");
            HangUpAfterPause();
        } else if (FLines.IsStopped() || Clock::HasPassed(FStageEnd)) {
            AddStatusMessage(3, FailedTo + "disconnect " + QuotedName() + ", giving up.");
            HangUpAfterPause();
        }
        break;
    case Ending::HangingUp:
        if (Clock::HasPassed(FStageEnd)) {
            FLines.HangUpModem(FUnit->PortIndex());
            FProgress->SetStep(DisconnectStep::ClosePort, "Done.");
            FUnit->FOnlineSessions = 0;
            FUnit->SetState(UnitState::Offline);
            FProgress.reset();
            FEnding = Ending::Over;
        }
        break;
    case Ending::Over:
        break;
    }
    return FEnding == Ending::Over;
}

void TConnector::Force()
{
    AddStatusMessage(2, "Could not cleanly disconnect: " + QuotedName() + "!");
    EndSession(EndFailedConnect);
    AwaitPort(Ending::Forcing);
}

void TConnector::ExcuseLateness()
{
    // A stage that is looked at late, because the steps of a unit on another port ran meanwhile, costs this unit no
    // retry: its line sees the logouts that it would see if the unit were closed alone.
    FLogoutDeadline += Clock::Since(FStageEnd);
}

void TConnector::AwaitPort(Ending ending)
{
    FEnding = ending;
    FPauseEnd = Clock::After(RequestPause);
    FStageEnd = Clock::After(RequestPause + LogoutTimeout);
}

void TConnector::HangUpAfterPause()
{
    FEnding = Ending::HangingUp;
    FStageEnd = Clock::After(HangUpPause);
}

void TConnector::RemovePolls()
{
    const auto request = [this] {
        FLines.Polling().Post({TM_REMOVE_UNIT_POLLS, 0, FUnit->Entry()->Id()});
        FUnit->Subscriptions().RenewPolls();
    };
    for (const int point : reg::PointValues.Elements())
        FUnit->Map()[reg::PointForcedStatus(point)].SetPollCount(0);
    if (Repeat(FEvents.UnitPollsRemoved, request, "stop " + QuotedName() + " register polling, trying again..."))
        AddStatusMessage(1, QuotedName() + " register polling stopped.");
    else
        AddStatusMessage(2, "Could not stop register polling!");
}

void TConnector::ClearQueue()
{
    const auto request = [this] { Port().Post({TM_CLEAR_PORT_QUEUE, FUnit->Entry()->Id(), 1}); };
    if (Repeat(FEvents.PortQueueCleared, request, "empty port queue for " + QuotedName() + ", trying again..."))
        AddStatusMessage(1, QuotedName() + " Queue Emptied.");
    else
        AddStatusMessage(2, "Could not clear port queue!");
}

bool TConnector::Repeat(TEvent& done, const std::function<void()>& request, const QString& retryText)
{
    done.Reset();
    request();
    // It looks at least once, and again after each retry, however long another unit's work took inside a pause.
    for (const Instant deadline = Clock::After(StepTimeout); !FLines.IsStopped();) {
        // The pause lets every message through, as it always has; a confirmation ends it early.
        if (done.WaitPumping(RequestPause) || AwaitEvent(done, ConfirmationTimeout))
            return true;
        if (Clock::HasPassed(deadline))
            break;
        WaitPumping(RetryPause);
        AddStatusMessage(3, FailedTo + retryText);
        request();
    }
    return false;
}

void TConnector::EndOffline()
{
    AddStatusMessage(3, "Closing offline session with " + QuotedName() + ".");
    if (IsPortIndex(FUnit->PortIndex())) {
        FEvents.UnitDisconnected.Reset();
        EndSession(EndOfflineSession);
        WaitPumping(RequestPause);
        if (!AwaitEvent(FEvents.UnitDisconnected, RequestPause))
            return AddStatusMessage(1, FailedTo + "disconnect " + QuotedName() + ".");
    }
    AddStatusMessage(1, "Closed offline session with " + QuotedName() + ".");
}

void TConnector::EndSession(SessionEnd how) const
{
    Port().Post({TM_END_SESSION, FUnit->Entry()->Id(), how});
}

bool TConnector::AwaitEvent(TEvent& event, std::chrono::milliseconds timeout) const
{
    // The event stays set, since the disconnect of another unit further down the stack may wait for it too.
    return event.WaitPumping(timeout, SelectivePump());
}

bool TConnector::AwaitDetached(std::chrono::milliseconds timeout) const
{
    PumpOptions options = SelectivePump();
    options.recheckEvery = RecheckInterval;
    PumpUntil([&] { return IsDetached() || FLines.IsStopped(); }, timeout, options);
    return IsDetached();
}

bool TConnector::IsDetached() const
{
    // Not by the event, which any unit sets: mistaking it would leave the port taken for good.
    return !Port().HasSession(FUnit->Entry()->Id());
}

} // namespace telvo::manager
