#pragma once

#include "platform/core/result.h"
#include "platform/core/timer.h"
#include "platform/modem/modem.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

namespace telvo {

struct DialPlan {
    QString number;
    /// At least one is made.
    int attempts = 1;
    std::chrono::seconds retryWait{30};
};

/// Dials an initialised modem until it connects or the attempts are used up.
class TRedialer : public QObject {
    Q_OBJECT

public:
    TRedialer(TModem& modem, DialPlan plan, QObject* parent = nullptr);

    void Start();
    /// Gives up, and starts the modem's cancellation if it is dialling.
    void Cancel();

    const DialPlan& Plan() const { return FPlan; }
    int Attempt() const { return FAttempt; }
    bool IsWaiting() const { return FWait.IsActive(); }
    /// Of the attempt's time-out, or of the wait for the next attempt.
    std::chrono::seconds Remaining() const { return FRemaining; }
    /// Why the last attempt failed.
    QString LastFailure() const { return FLastFailure; }
    /// Empty until `Finished`.
    const std::optional<Result<>>& Outcome() const { return FOutcome; }

signals:
    void Progressed();
    void Finished();

private:
    void Dial();
    void TakeEvent(ModemEvent event);
    void AttemptFailed(const QString& reason);
    void CountDown();
    void Finish(const Result<>& outcome);

    QPointer<TModem> FModem;
    DialPlan FPlan;
    Timer FWait;
    int FAttempt = 0;
    bool FDialing = false;
    std::chrono::seconds FRemaining{};
    QString FLastFailure;
    std::optional<Result<>> FOutcome;
};

} // namespace telvo
