#pragma once

#include "dialer/base/dialer_log.h"
#include "dialer/base/dialer_settings.h"
#include "dialer/port/dial_port.h"
#include "dialer/queue/que.h"

#include <chrono>

namespace telvo::dialer {

/// What a call works with, and how it tells its outcome.
class TCallContext {
public:
    TCallContext(const DialerSettings& settings, TDialerLog& log, TTelvoUnits& units, TQue& que, TDialPort& port);

    /// The alarm being served. Ask again after a wait; one during which it went has thrown `StepInterrupted`.
    TQueEntry& Entry();
    void LogEvent(EventCode code);

    /// Writes the event that names the destination. From here on the call owes one report.
    void BeginCall();
    bool IsCalling() const { return FCalling; }
    /// Ends the outgoing call, unless it has been reported already.
    void Report(AlarmStatus outcome, PortState next);
    /// Ends the wait for a call-back, or the call-back.
    void ReportAnswer(AlarmStatus outcome, PortState next);

    /// Takes `elapsed` off the countdown, and says whether time is left.
    bool CountDown(std::chrono::seconds elapsed) { return (countdown -= elapsed).count() > 0; }
    /// The same, after showing `status` with the seconds left.
    bool CountDown(std::chrono::seconds elapsed, const QString& status);

    const DialerSettings& settings;
    TDialerLog& log;
    TTelvoUnits& units;
    TQue& que;
    TDialPort& port;
    std::chrono::seconds countdown{};

private:
    bool FCalling = false;
};

/// One way of reaching a destination. The engine runs one of these functions in each tick, until the call reports.
class TCall {
public:
    explicit TCall(TCallContext& context) : FContext(context), FPort(context.port) {}
    virtual ~TCall() = default;

    virtual PortMode Mode() const = 0;
    /// Places the call on a port that is ready, and gives the entry its status. False when that failed.
    virtual bool Start() = 0;
    virtual void Step(std::chrono::seconds elapsed) = 0;
    /// Stops what the call has running, apart from the modem. It does not report.
    virtual void Abort() {}
    /// Runs after the tick in which the call ended, however it did.
    virtual void CleanUp() {}

    /// Comes between ticks and within their waits, while the call has not reported.
    virtual void TakeModemEvent(ModemEvent /*event*/, int /*value*/) {}

protected:
    TCallContext& FContext;
    TDialPort& FPort;
};

/// A call that the modem dials, and that its replies can end.
class TModemCall : public TCall {
public:
    using TCall::TCall;

    void TakeModemEvent(ModemEvent event, int value) override;

protected:
    /// Charges a tick to the connected time. When that is used up it reports as given, and is false.
    bool StaysConnected(std::chrono::seconds elapsed, AlarmStatus outcome = as_NotDelivered,
                        PortState next = ps_Hangup);

private:
    void End(AlarmStatus outcome, PortState next);
};

} // namespace telvo::dialer
