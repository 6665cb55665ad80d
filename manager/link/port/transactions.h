#pragma once

#include "manager/link/port/frame_line.h"
#include "manager/link/port/logon_watch.h"
#include "manager/link/port/request_queues.h"
#include "platform/messages/message_queue.h"

#include <vector>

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
    /// The unit's session has ended: its logon, and the replies it still owed, are forgotten.
    void Forget(UnitId unit);
    /// The unit's requests were purged, a new logon's read of the access level among them perhaps.
    void Purged(UnitId unit) { FLogons.AccessLevelLost(unit); }
    /// The line was closed, opened or its call has ended: no reply to what was sent before can come any more.
    void ForgetOwed() { FOwed.clear(); }
    /// Forgets the replies that the unit owed, its queues being emptied.
    void ForgetOwed(UnitId unit);

private:
    /// `Doubted`: the reply may be a late answer to an earlier request, and the request goes again.
    enum class Outcome { Answered, NotSent, NoReply, StrayReply, BadReply, Doubted };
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
    /// The request was sent and not answered: its answer may yet come, until a while after `since`.
    void Owe(const TModbusRequest& request, Instant since);
    /// Lets go of what was owed so long ago that its answer cannot be on its way any more.
    void ExpireOwed();
    /// Says whether `reply` may be the late answer to a try that its slave owes rather than this request's, and takes
    /// it for that if so: the request then owes its own. What a `trusted` reply tells was lost is forgotten.
    bool Doubt(QByteArrayView reply, const TModbusRequest& request, bool trusted);
    /// Takes the frames among bytes refused as someone else's for the late answers that they are.
    void Settle(QByteArrayView refused);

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
    /// A try that went unanswered: its answer may still be on its way.
    struct OwedReply {
        QByteArray frame;
        /// What a later try of the same request was answered with: this answer would be much the same. Empty until
        /// then.
        QByteArray answer;
        UnitId unit = 0;
        /// The try that went unanswered, or the one whose place a doubted request took.
        Instant since;

        /// Whether `reply` may be the answer still owed.
        bool Awaits(QByteArrayView reply) const;
    };
    /// In the order sent.
    std::vector<OwedReply> FOwed;
};

} // namespace telvo::manager
