#pragma once

#include "manager/link/port/frame_line.h"
#include "manager/link/port/logon_watch.h"
#include "manager/link/port/request_queues.h"
#include "platform/messages/message_queue.h"

namespace telvo::manager {

/// Sends a port's requests, checks and applies the replies, and retries. For the port thread.
class TTransactions {
public:
    /// A unit that refuses a request is reported to `portMessages` with TM_RELOGIN, and to its map's read listeners
    /// with WM_LOGON_REFUSED when that does not help, or WM_LOGON_RENEWED when it does.
    TTransactions(TRequestQueues& queues, TFrameLine& line, const TPortSettings& settings, TPortMonitor& monitor,
                  TMessageQueue& portMessages);

    /// Runs one half-duplex transaction or one full-duplex burst. False when nothing was queued.
    bool RunNext();
    /// One try of a request that is in no queue. Says whether it was answered.
    bool RunOnce(const PRequest& request);
    modbus::SlaveId ReportSlaveId(int slave);

    /// Keeps the line quiet for a while. A failed try does so for the retry time-out.
    void PauseUntil(Instant end);
    /// `RunNext` is not due before this has passed; the other two wait for it themselves.
    std::chrono::milliseconds PauseLeft() const;

    /// What the port's TM_RELOGIN tells it.
    void ReloginHandled(UnitId unit, bool sent) { FLogons.ReloginHandled(unit, sent); }
    void Forget(UnitId unit) { FLogons.Forget(unit); }
    /// The unit's requests were purged, a new logon's read of the access level among them perhaps.
    void Purged(UnitId unit) { FLogons.AccessLevelLost(unit); }

private:
    enum class Outcome { Answered, NotSent, NoReply, StrayReply, BadReply };
    struct Exchange {
        Outcome outcome = Outcome::Answered;
        /// Good ones, to the first so many requests.
        std::vector<QByteArray> replies;
    };

    void RunHalfDuplex(const PRequest& request);
    void RunBurst(const std::vector<PRequest>& burst);
    Exchange Transact(std::span<const PRequest> requests);
    Outcome Check(const TFrameLine::Reply& received, const TModbusRequest& request);
    void ExhaustIfSpent(const PRequest& request);

    void Complete(const PRequest& request, const QByteArray& reply);
    /// Says whether the reply counts as handled.
    bool Apply(const TModbusRequest& request, const QByteArray& reply);
    bool ApplyRefusal(const TModbusRequest& request);
    void TakeLogonStep(const TUnitEntry& unit, TLogonWatch::Step step);
    /// After one of them failed: the rest of a transfer is not sent.
    void WithdrawFileRequests(WindowHandle window);

    TRequestQueues& FQueues;
    TFrameLine& FLine;
    const TPortSettings& FSettings;
    TPortMonitor& FMonitor;
    TMessageQueue& FPortMessages;
    TLogonWatch FLogons;
    Instant FPauseEnd;
};

} // namespace telvo::manager
