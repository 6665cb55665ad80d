#include "manager/link/port/transactions.h"

#include "platform/messages/message_window.h"

#include <algorithm>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using modbus::Function;

constexpr auto PauseBeforeSlaveId = 500ms;
/// Of the unanswered tries of one slave, so many are remembered: a unit's failed bursts push out only its own.
constexpr std::ptrdiff_t MaxOwed = 64;
/// No device holds a reply longer: a modem retraining releases what it held within seconds. This bounds what a unit
/// that was silent for long pays in doubts once it answers again.
constexpr auto OwedFor = 10s;

/// An upload's records go to one file, and its closing record to the next.
constexpr int UploadFiles[] = {0, 2, 6, 9, 14};
constexpr int ClosingFiles[] = {1, 3, 7, 10, 15};

/// Whether `reply` can be the answer to `sent`: an echo must be one.
bool CouldAnswer(QByteArrayView reply, QByteArrayView sent)
{
    const Function function = modbus::FunctionOf(sent);
    if (!modbus::Matches(reply, sent))
        return false;
    // An exception names the function that it refuses.
    if (modbus::IsException(reply))
        return modbus::RefusedFunction(reply) == function;
    const bool echo = function == Function::WriteRegister || function == Function::WriteFileRecord;
    return !echo || sent.startsWith(reply);
}

ByteSpan AsBytes(QByteArrayView data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::size_t>(data.size())};
}

/// Says whether the unit has the record as it was sent.
bool ApplyFileEcho(const TModbusRequest& request, const QByteArray& echo)
{
    const auto differing = std::ranges::mismatch(echo, request.frame).in1;
    if (differing != echo.end()) {
        PostTo(request.window, {WM_FILE_ERROR, 0, differing - echo.begin()});
        return false;
    }
    const int file = modbus::FileOf(request.frame);
    if (std::ranges::count(UploadFiles, file) > 0)
        PostTo(request.window, {WM_FILE_RECORD, 0, modbus::RecordOf(request.frame)});
    else if (std::ranges::count(ClosingFiles, file) > 0)
        PostTo(request.window, {WM_FILE_DONE});
    return true;
}

TLogonWatch::Kind LogonKindOf(const TModbusRequest& request)
{
    return request.IsFileRequest() ? TLogonWatch::Kind::Other
                                   : TLogonWatch::KindOf(request.IsWrite(), request.registerIndex);
}

} // namespace

TTransactions::TTransactions(TRequestQueues& queues, TFrameLine& line, const TPortSettings& settings,
                             TPortMonitor& monitor, TMessageQueue& portMessages)
    : FQueues(queues), FLine(line), FSettings(settings), FMonitor(monitor), FPortMessages(portMessages)
{
}

bool TTransactions::RunNext()
{
    if (FSettings.asynchronous) {
        const std::vector<PRequest> burst = FQueues.StartBurst(FSettings.burstRate);
        if (!burst.empty())
            RunBurst(burst);
        return !burst.empty();
    }
    const PRequest request = FQueues.Next();
    if (request)
        RunHalfDuplex(request);
    return request != nullptr;
}

bool TTransactions::RunOnce(const PRequest& request)
{
    FLine.Pause(PauseLeft());
    const Exchange exchange = Transact({&request, 1});
    if (exchange.outcome == Outcome::Answered)
        Complete(request, exchange.replies.front());
    return exchange.outcome == Outcome::Answered;
}

modbus::SlaveId TTransactions::ReportSlaveId(int slave)
{
    FLine.Pause(std::max(PauseLeft(), PauseBeforeSlaveId));
    FLine.EmptyBuffers();
    const QByteArray request = modbus::SlaveIdRequest(slave);
    const TFrameLine::Reply received =
        FLine.IsOpen() && FLine.Send({&request, 1}) ? FLine.Receive() : TFrameLine::Reply();
    if (received.runOn) {
        FMonitor.Count(WM_STAT_BAD_CRCS);
        FMonitor.ReportError(PortError::BadCrc);
    }
    const QByteArray reply = received.runOn ? QByteArray() : received.frame;
    if (modbus::HasGoodCrc(reply) && modbus::IsException(reply))
        FMonitor.Count(WM_STAT_EXCEPTIONS);

    const modbus::SlaveId id = modbus::ParseSlaveId(reply);
    if (id.slave == modbus::SlaveId::Failed)
        FLine.Pause(FSettings.retryTimeout);
    return id;
}

void TTransactions::PauseUntil(Instant end)
{
    FPauseEnd = std::max(FPauseEnd, end);
}

std::chrono::milliseconds TTransactions::PauseLeft() const
{
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(FPauseEnd - Clock::Now()), 0ms);
}

void TTransactions::RunHalfDuplex(const PRequest& request)
{
    const Exchange exchange = Transact({&request, 1});
    if (exchange.outcome == Outcome::Answered)
        Complete(request, exchange.replies.front());
    else if (exchange.outcome != Outcome::NotSent)
        ExhaustIfSpent(request);
}

void TTransactions::RunBurst(const std::vector<PRequest>& burst)
{
    const auto [outcome, replies] = Transact(burst);
    // Only its place in the row ties a read's reply, or a refusal, to its request, and one lost frame shifts the
    // row. So unless all were answered, those stay in flight and go again alone. An echo names its request.
    std::vector<bool> completed(burst.size(), false);
    for (std::size_t index = 0; index < replies.size(); ++index) {
        if (outcome == Outcome::Answered || (burst[index]->IsWrite() && !modbus::IsException(replies[index]))) {
            Complete(burst[index], replies[index]);
            completed[index] = true;
        }
    }
    if (outcome == Outcome::Answered || outcome == Outcome::NotSent)
        return;
    // A unit that has fallen silent would otherwise keep the line, and every other unit on it, for ever: a request
    // that has had its tries is used up as in half duplex, and the unit's session finds that it stopped answering.
    for (std::size_t index = 0; index < burst.size(); ++index) {
        if (!completed[index])
            ExhaustIfSpent(burst[index]);
    }
}

TTransactions::Exchange TTransactions::Transact(std::span<const PRequest> requests)
{
    if (!FLine.IsOpen())
        return {Outcome::NotSent};
    std::vector<QByteArray> frames;
    for (const PRequest& request : requests) {
        --request->retriesLeft;
        if (!std::exchange(request->sent, true) && request->IsRead())
            request->Register().ReadSent();
        frames.push_back(request->frame);
    }

    // Nothing is left to send: the last try was either answered, or ended by emptying both buffers.
    FLine.DiscardReceived();
    Exchange exchange{FLine.Send(frames) ? Outcome::Answered : Outcome::NotSent};
    // A frame that came and was not taken, here or while the line falls silent, may be the answer to a try owed.
    QByteArray untaken;
    for (auto request = requests.begin(); request != requests.end() && exchange.outcome == Outcome::Answered;
         ++request) {
        TFrameLine::Reply reply = FLine.Receive();
        Settle(reply.refused);
        exchange.outcome = Check(reply, **request);
        if (exchange.outcome == Outcome::Answered)
            exchange.replies.push_back(std::move(reply.frame));
        else if (exchange.outcome != Outcome::Doubted)
            untaken = std::move(reply.frame);
    }
    if (exchange.outcome == Outcome::Answered)
        return exchange;

    // On a slow line the rest of a burst's replies outlast the pause, and would pass for answers to the repeats.
    if (requests.size() > 1 && exchange.outcome != Outcome::NoReply)
        untaken += FLine.SkipReplies(std::ssize(requests));
    FLine.EmptyBuffers();
    const bool doubted = exchange.outcome == Outcome::Doubted;
    if (doubted) {
        // The unit did its part, so the requests go again with their tries unspent. That ends: a doubt takes a try
        // that the slave owes from ahead of the first that the request owes unanswered, and the doubted try goes to
        // the back, behind which alone tries are added; so while a request goes again and again, what lies ahead of
        // that first one only shrinks. And a doubt keeps the age of the try that it takes, so the slave owes nothing
        // `OwedFor` after its last try that went unanswered.
        for (const PRequest& request : requests)
            ++request->retriesLeft;
    }
    // Every request after those answered was sent and has no answer in hand; a doubted one owes already.
    if (exchange.outcome != Outcome::NotSent) {
        for (std::size_t index = exchange.replies.size() + (doubted ? 1 : 0); index < requests.size(); ++index)
            Owe(*requests[index], Clock::Now());
        Settle(untaken);
    }
    PauseUntil(Clock::After(FSettings.retryTimeout));
    return exchange;
}

TTransactions::Outcome TTransactions::Check(const TFrameLine::Reply& received, const TModbusRequest& request)
{
    const QByteArray& reply = received.frame;
    if (reply.isEmpty()) {
        FMonitor.Count(WM_STAT_NO_REPLIES);
        FMonitor.ReportError(PortError::NoReply);
        return Outcome::NoReply;
    }
    const bool stray = FSettings.asynchronous && !modbus::IsFromAddressee(reply, request.frame);
    if (!stray && modbus::HasGoodCrc(reply)) {
        if (modbus::Matches(reply, request.frame)) {
            FMonitor.NoteAnswer();
            if (Doubt(reply, request, !received.runOn)) {
                FMonitor.Count(WM_STAT_BAD_CRCS);
                FMonitor.ReportError(PortError::BadCrc);
                return Outcome::Doubted;
            }
            if (!received.runOn)
                return Outcome::Answered;
        }
        // Bytes running into a reply tell of a wrong match only where replies are matched to a burst.
        if (!received.runOn || FSettings.asynchronous)
            FMonitor.ReportError(PortError::WrongReply);
    }
    FMonitor.Count(WM_STAT_BAD_CRCS);
    FMonitor.ReportError(PortError::BadCrc);
    return stray ? Outcome::StrayReply : Outcome::BadReply;
}

void TTransactions::Forget(UnitId unit)
{
    FLogons.Forget(unit);
    ForgetOwed(unit);
}

void TTransactions::ForgetOwed(UnitId unit)
{
    std::erase_if(FOwed, [unit](const OwedReply& owed) { return owed.unit == unit; });
}

bool TTransactions::OwedReply::Awaits(QByteArrayView reply) const
{
    // A second answer to a register that was read again is the same as the first; a neighbour's rarely is.
    return CouldAnswer(reply, frame) && (answer.isEmpty() || answer == reply);
}

void TTransactions::ExpireOwed()
{
    const Instant now = Clock::Now();
    std::erase_if(FOwed, [now](const OwedReply& owed) { return now - owed.since > OwedFor; });
}

void TTransactions::Owe(const TModbusRequest& request, Instant since)
{
    // Any slave may answer, so no answer could be told for this one's.
    if (modbus::AnyoneAnswers(request.frame))
        return;
    ExpireOwed();
    const auto ofSlave = [&](const OwedReply& owed) {
        return modbus::SlaveOf(owed.frame) == modbus::SlaveOf(request.frame);
    };
    if (std::ranges::count_if(FOwed, ofSlave) == MaxOwed)
        FOwed.erase(std::ranges::find_if(FOwed, ofSlave));
    FOwed.push_back({.frame = request.frame, .unit = request.unit ? request.unit->Id() : 0, .since = since});
}

bool TTransactions::Doubt(QByteArrayView reply, const TModbusRequest& request, bool trusted)
{
    // RTU has no transaction number, and a reply that an adapter or a modem held back looks as timely as any. But a
    // unit answers in turn: a late answer comes before the answer to any try sent after it. So the reply is held
    // against what its slave owes, in the order sent, up to the request's own.
    ExpireOwed();
    for (auto owed = FOwed.begin(); owed != FOwed.end();) {
        if (modbus::SlaveOf(owed->frame) != modbus::SlaveOf(reply)) {
            ++owed;
            continue;
        }
        if (owed->Awaits(reply)) {
            if (owed->frame != request.frame) {
                // Taken for that answer. The request's own is owed now, behind what its slave owed before but as old
                // as the try that it takes: like values handed from doubt to doubt would otherwise never end.
                const Instant since = owed->since;
                FOwed.erase(owed);
                Owe(request, since);
                return true;
            }
            // The request's own, if late then to an earlier try: the answers to its others may follow, much like it.
            if (trusted) {
                for (OwedReply& own : FOwed) {
                    if (own.frame == request.frame)
                        own.answer = reply.toByteArray();
                }
            }
            return false;
        }
        // Its answer would have come first, or would be like the one that its request took: it is lost.
        owed = trusted ? FOwed.erase(owed) : std::next(owed);
    }
    return false;
}

void TTransactions::Settle(QByteArrayView refused)
{
    for (qsizetype start = 0; !FOwed.empty() && start < refused.size(); ++start) {
        const QByteArrayView rest = refused.sliced(start);
        const QByteArrayView frame = rest.first(std::min(modbus::ExpectedReplySize(rest), rest.size()));
        if (!modbus::HasGoodCrc(frame))
            continue;
        if (const auto answered =
                std::ranges::find_if(FOwed, [&](const OwedReply& owed) { return owed.Awaits(frame); });
            answered != FOwed.end())
            FOwed.erase(answered);
        start += frame.size() - 1;
    }
}

void TTransactions::ExhaustIfSpent(const PRequest& request)
{
    if (request->retriesLeft >= 0)
        return;
    if (request->IsWrite()) {
        FQueues.MoveToTail(request);
    } else if (request->IsFileRequest()) {
        // It stays until its window cancels it.
        if (FQueues.Holds(request))
            PostTo(request->window, {WM_FILE_ERROR, 0, FileRequestFailed});
    } else if (FQueues.Remove(request)) {
        request->Register().ReadGivenUp(request->Kind());
        FMonitor.Count(WM_STAT_DROPPED);
        if (LogonKindOf(*request) == TLogonWatch::Kind::AccessLevel)
            FLogons.AccessLevelLost(request->unit->Id());
    }
}

void TTransactions::Complete(const PRequest& request, const QByteArray& reply)
{
    // A register may as well learn what the unit holds, but a window that has cancelled is not to hear more.
    const bool wanted = FQueues.Remove(request) || !request->IsFileRequest();
    FMonitor.Count(wanted && Apply(*request, reply) ? WM_STAT_HANDLED : WM_STAT_UNHANDLED);
    if (!modbus::IsException(reply)) {
        const TLogonWatch::Kind kind = LogonKindOf(*request);
        const int level = kind == TLogonWatch::Kind::AccessLevel ? request->Register().AsInteger() : 0;
        TakeLogonStep(*request->unit, FLogons.Answered(request->unit->Id(), kind, request->registerIndex, level));
    }
}

bool TTransactions::Apply(const TModbusRequest& request, const QByteArray& reply)
{
    if (modbus::IsException(reply))
        return ApplyRefusal(request);
    if (request.Is(Function::WriteFileRecord)) {
        if (ApplyFileEcho(request, reply))
            return true;
        WithdrawFileRequests(request.window);
        return false;
    }

    if (request.Is(Function::ReadFileRecord)) {
        const QByteArray data = modbus::RecordData(reply).toByteArray();
        PostTo(request.window, {WM_FILE_RECORD, data.size(), 0, TFileRecordData{data}});
    } else if (const ByteSpan value = AsBytes(modbus::RegisterData(reply, request.frame)); request.IsRead()) {
        request.Register().ReadAnswered(value, request.Kind());
    } else {
        request.Register().WriteAcknowledged(value);
    }
    return true;
}

bool TTransactions::ApplyRefusal(const TModbusRequest& request)
{
    // The unit may have dropped the logon. Once a new one has not helped, only the session can do more: a loop
    // of logons would take the line from every other unit.
    TakeLogonStep(*request.unit, FLogons.Refused(request.unit->Id(), LogonKindOf(request), request.registerIndex));

    if (request.IsFileRequest()) {
        PostTo(request.window, {WM_FILE_ERROR, 0, FileRequestFailed});
        WithdrawFileRequests(request.window);
    }
    if (request.IsRead()) {
        FMonitor.Count(WM_STAT_EXCEPTIONS);
        request.Register().ReadRefused(request.Kind());
    }
    return request.IsRead();
}

void TTransactions::TakeLogonStep(const TUnitEntry& unit, TLogonWatch::Step step)
{
    if (step == TLogonWatch::Step::Relogin)
        FPortMessages.Post({TM_RELOGIN, unit.Id(), 1});
    else if (step == TLogonWatch::Step::Report)
        unit.Map().NotifyLogonRefused();
    else if (step == TLogonWatch::Step::Resend)
        unit.Map().NotifyLogonRenewed();
}

void TTransactions::WithdrawFileRequests(WindowHandle window)
{
    // Its window gives up the whole transfer when it hears of the failure, but the port would send the next record
    // before then, and the unit would take a file with a gap for whole.
    for (const Queue queue : {Queue::HighPriority, Queue::InFlight})
        FQueues.RemoveIf(
            queue, [&](const TModbusRequest& request) { return request.IsFileRequest() && request.window == window; });
}

} // namespace telvo::manager
