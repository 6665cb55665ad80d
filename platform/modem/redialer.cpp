#include "platform/modem/redialer.h"

#include <algorithm>

namespace telvo {

using namespace std::chrono_literals;

TRedialer::TRedialer(TModem& modem, DialPlan plan, QObject* parent)
    : QObject(parent), FModem(&modem), FPlan(std::move(plan)), FWait(1s, [this] { CountDown(); })
{
    FPlan.attempts = std::max(FPlan.attempts, 1);
    connect(&modem, &TModem::EventOccurred, this, &TRedialer::TakeEvent);
    connect(&modem, &QObject::destroyed, this, [this] { Finish(Error{"The modem was closed"}); });
}

void TRedialer::Start()
{
    if (FAttempt == 0 && !FOutcome)
        Dial();
}

void TRedialer::Cancel()
{
    const Result<> cancelled = FDialing ? FModem->StartCancel() : Result<>();
    Finish(cancelled ? Error{"Cancelled"} : cancelled);
}

void TRedialer::Dial()
{
    FWait.Stop();
    ++FAttempt;
    if (const Result<> started = FModem->StartDial(FPlan.number); !started)
        return Finish(started);
    FDialing = true;
    FRemaining = std::chrono::ceil<std::chrono::seconds>(FModem->Timeouts().dial);
    emit Progressed();
}

void TRedialer::TakeEvent(ModemEvent event)
{
    if (!FDialing)
        return;
    if (event == ModemEvent::IsConnected) {
        Finish({});
    } else if (event == ModemEvent::ConnectFailed) {
        AttemptFailed(FModem->LastError());
    } else if (event == ModemEvent::Ok && FModem->State() == ModemState::Idle && FModem->LastError().isEmpty()) {
        AttemptFailed("The modem made no data call");
    } else if (event == ModemEvent::DialCount) {
        FRemaining = std::max(FRemaining - 1s, 0s);
        emit Progressed();
    }
}

void TRedialer::AttemptFailed(const QString& reason)
{
    FDialing = false;
    FLastFailure = reason.isEmpty() ? "Cancelled" : reason;
    if (FAttempt >= FPlan.attempts)
        return Finish(Error{FLastFailure});
    // The exchange needs a moment on hook, whatever the plan says.
    FRemaining = std::max(FPlan.retryWait, 1s);
    FWait.Start();
    emit Progressed();
}

void TRedialer::CountDown()
{
    if (--FRemaining <= 0s)
        Dial();
    else
        emit Progressed();
}

void TRedialer::Finish(const Result<>& outcome)
{
    if (FOutcome)
        return;
    FDialing = false;
    FWait.Stop();
    FOutcome = outcome;
    emit Finished();
}

} // namespace telvo
