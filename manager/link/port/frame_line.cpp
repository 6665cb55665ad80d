#include "manager/link/port/frame_line.h"

#include "manager/link/port/frames.h"

#include <algorithm>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using modbus::Function;

constexpr int BitsPerByte = 10;
/// How much faster than the line's speed a unit's clock may send: an RC oscillator or a baud divisor is a few percent
/// out.
constexpr int UnitClockTolerancePercent = 5;
constexpr auto CarrierPollPeriod = 1ms;
/// How much longer than its frame time a line may take over a frame before it counts as stuck.
constexpr auto SendingGrace = 1s;
/// Bytes travel in real time, whatever the clock that the waits keep: the line's own timing is taken from this.
using LineClock = std::chrono::steady_clock;

} // namespace

TFrameLine::TFrameLine(TSerialLine& line, const TPortSettings& settings, TPortMonitor& monitor)
    : FLine(line), FSettings(settings), FMonitor(monitor)
{
}

bool TFrameLine::Send(std::span<const QByteArray> frames)
{
    QByteArray bytes;
    FFrameEnds.clear();
    FRepliesTaken = 0;
    for (const QByteArray& frame : frames) {
        bytes += frame;
        FFrameEnds.push_back(bytes.size());
    }
    FSent = bytes;
    FEchoBegun.clear();
    const bool sent = IsRadio() ? PutOnAir(bytes) : Put(bytes);

    for (const QByteArray& frame : frames) {
        FMonitor.Snoop(WM_SNOOP_TX, 1);
        FMonitor.SnoopBytes(WM_SNOOP_TX_BYTE, frame);
        FMonitor.Snoop(WM_SNOOP_TX, 0);
    }
    FMonitor.Count(WM_STAT_BYTES_SENT, bytes.size());
    ReportLineError(PortError::LineErrorSending);
    if (sent)
        FMonitor.Count(WM_STAT_PACKETS_SENT, std::ssize(frames));

    return sent;
}

TFrameLine::Reply TFrameLine::Receive()
{
    // A unit answers no sooner than the request's last byte has reached it. No line carries bytes
    // faster than its speed, so whatever was seen before the first byte of an answer could have come left its sender
    // earlier: a late answer to an earlier request, or an echo. Those bytes go as they are, before they can announce
    // a length that would take in the reply behind them.
    const std::size_t index = std::min(FRepliesTaken++, std::max<std::size_t>(FFrameEnds.size(), 1) - 1);
    const Instant requestArrived = FSentAt + LineTime(FFrameEnds.empty() ? 0 : FFrameEnds[index]);
    const bool last = FRepliesTaken >= FFrameEnds.size();

    const bool gated = IsRadio() && FSettings.receiveFlow;
    const bool audible = !gated || AwaitSignal(&LineSignals::dcd, true, FSettings.receiveDcdTimeout);
    FMonitor.Snoop(WM_SNOOP_RX, 1);
    Reply reply;
    // The echo of the request is looked for until it has come, also behind a frame refused as someone else's.
    bool echoHeard = false;
    for (Instant ended; audible;) {
        const bool echoed = FRepliesTaken == 1 && !echoHeard;
        QByteArray early = echoed ? std::exchange(FEchoBegun, {}) : QByteArray();
        // A unit may answer the moment the request has reached it, but its first byte still takes a character.
        Collect(gated, requestArrived + UnitLineTime(1), echoed, early, reply.refused);
        if (!early.isEmpty()) {
            // An echo told by its content is what the line does, and no bad reply.
            echoHeard = echoed && early == FSent;
            if (echoHeard)
                Hear(early);
            else
                Refuse(early);
            reply.refused += early;
        }
        reply.frame = TakeFrame(ended);
        // Nor can the reply's last byte come before all of its bytes have had the time to follow the request.
        if (reply.frame.isEmpty() || ended >= requestArrived + UnitLineTime(reply.frame.size()))
            break;
        reply.refused += reply.frame;
        Refuse(std::exchange(reply.frame, {}));
    }

    // Only a frame that has come whole can be run into: a cut one ended in the packet time-out's silence.
    const bool whole = !reply.frame.isEmpty() && reply.frame.size() == modbus::ExpectedReplySize(reply.frame);
    reply.runOn = last && whole && RunsOn();
    // An echo comes ahead of the reply, so a sound reply with nothing ahead of it says that the line does not echo, or
    // no longer does: a copy of a write's request is its answer again.
    if (FRepliesTaken == 1 && whole && reply.refused.isEmpty() && modbus::HasGoodCrc(reply.frame))
        LearnEcho(false);
    FMonitor.SnoopBytes(WM_SNOOP_RX_BYTE, reply.frame);
    FMonitor.Snoop(WM_SNOOP_RX, 0);
    ReportLineError(PortError::LineErrorReceiving);
    // One reception, however many of its bytes were refused.
    if (!reply.frame.isEmpty() || !reply.refused.isEmpty())
        FMonitor.Count(WM_STAT_PACKETS_RECEIVED);
    if (!reply.frame.isEmpty())
        FMonitor.Count(WM_STAT_BYTES_RECEIVED, reply.frame.size());
    return reply;
}

QByteArray TFrameLine::TakeFrame(Instant& ended)
{
    const QByteArray frame = FReceived.left(modbus::ExpectedReplySize(FReceived));
    if (!frame.isEmpty())
        ended = FSeen[frame.size() - 1];
    FReceived.remove(0, frame.size());
    FSeen.erase(FSeen.begin(), FSeen.begin() + frame.size());
    return frame;
}

void TFrameLine::Hear(const QByteArray& bytes)
{
    FMonitor.SnoopBytes(WM_SNOOP_RX_BYTE, bytes);
    FMonitor.Count(WM_STAT_BYTES_RECEIVED, bytes.size());
}

void TFrameLine::Refuse(const QByteArray& bytes)
{
    // As a reply that fails its CRC: the match of a reply to its request is not what failed.
    Hear(bytes);
    FMonitor.Count(WM_STAT_BAD_CRCS);
    FMonitor.ReportError(PortError::BadCrc);
}

bool TFrameLine::RemovesEcho() const
{
    return IsRadio() && (FSettings.transmitFlow || (FSettings.radioFlush && !FSettings.asynchronous));
}

void TFrameLine::LearnEcho(bool echoes)
{
    // Where the port removes the echo itself, whether one reaches the reception is the luck of its timing, and says
    // nothing of the next: a write's copy that comes alone there is its answer.
    if (!RemovesEcho())
        FEchoes = echoes;
}

void TFrameLine::RefuseArrived()
{
    // Nothing that came while RTS was raised can answer the frame: an echo read later would look timely.
    QByteArray early = std::exchange(FReceived, {});
    FSeen.clear();
    for (Result<QByteArray> bytes = FLine.ReadAvailable(modbus::MaxFrameSize); bytes && !bytes->isEmpty();
         bytes = FLine.ReadAvailable(modbus::MaxFrameSize))
        early += *bytes;
    if (early == FSent)
        Hear(early);
    else if (FSent.startsWith(early) && FFrameEnds.size() == 1)
        // The rest of the echo may be read once RTS has dropped: an adapter hands its bytes over a block at a time.
        FEchoBegun = early;
    else if (!early.isEmpty())
        Refuse(early);
}

void TFrameLine::Append(const QByteArray& bytes)
{
    // Bytes on a wire come at least a character of the unit's clock apart, so each byte read by now arrived no later
    // than the time of the bytes behind it before now. An adapter or a modem that hands bytes over late in a block
    // makes them look no later than that: a true reply still never looks early, but a stale one held back alone betrays
    // itself by its own length.
    const Instant now = LineClock::now();
    FReceived += bytes;
    FSeen.resize(FReceived.size(), now);
    for (qsizetype index = 0, count = FReceived.size(); index < count; ++index)
        FSeen[index] = std::min(FSeen[index], now - UnitLineTime(count - 1 - index));
}

void TFrameLine::TakeAhead(qsizetype count, QByteArray& early)
{
    early += FReceived.left(count);
    FReceived.remove(0, count);
    FSeen.erase(FSeen.begin(), FSeen.begin() + count);
}

bool TFrameLine::TakeForeign(bool echoed, QByteArray& early, QByteArray& refused)
{
    // A write of one register or of a file record is answered with a copy of itself; no other reply can be one.
    const Function function = modbus::FunctionOf(FSent);
    const bool copyAnswers = function == Function::WriteRegister || function == Function::WriteFileRecord;
    // A true reply cannot begin before the request could have reached the unit, so a copy of the request that began
    // before then is an echo to its last byte, however late those bytes are read. Bytes that leave the copy before it
    // ends began someone else's frame instead: a stale reply from the same slave begins as its request does.
    if (echoed && !early.isEmpty() && FSent.startsWith(early)) {
        const QByteArrayView rest = QByteArrayView(FSent).sliced(early.size());
        const QByteArrayView head = QByteArrayView(FReceived).first(std::min(rest.size(), FReceived.size()));
        if (const qsizetype copied = std::ranges::mismatch(head, rest).in1 - head.begin(); copied == head.size()) {
            TakeAhead(copied, early);
            // A whole copy heard where it could be no reply proves the echo; a stale answer to a write can be a copy.
            if (early.size() == FSent.size() && !copyAnswers)
                LearnEcho(true);
            return early.size() < FSent.size();
        }
    }
    // Nor is a whole copy of a request ever its reply, unless the reply is to be one: then it is the echo where a
    // second copy follows it, or where this line was heard to echo before.
    if (echoed && early.isEmpty() && FFrameEnds.size() == 1 &&
        (!copyAnswers || FEchoes || FReceived.size() > FSent.size())) {
        if (FReceived.startsWith(FSent)) {
            TakeAhead(FSent.size(), early);
            // A second copy, or the unit's answer behind a copy, may be chance; a reply that cannot be one is not.
            if (!copyAnswers)
                LearnEcho(true);
        }
        return !FReceived.isEmpty() && FSent.startsWith(FReceived) && FReceived.size() < FSent.size();
    }
    // The same for a frame that began too soon: once its bytes prove it whole, it is someone else's to the last.
    // Bytes that prove nothing stay, and cannot announce a length that would take in the reply behind them.
    if (early.isEmpty())
        return false;
    const QByteArray head = early + FReceived;
    const qsizetype size = modbus::ExpectedReplySize(head);
    if (size <= early.size())
        return false;
    if (head.size() < size)
        return size < modbus::MaxFrameSize;
    if (!modbus::HasGoodCrc(QByteArrayView(head).first(size)))
        return false;
    TakeAhead(size - early.size(), early);
    // The echo of the request may come right behind it, handed over in the same block.
    Refuse(early);
    refused += std::exchange(early, {});
    return TakeForeign(echoed, early, refused);
}

bool TFrameLine::RunsOn()
{
    if (!FReceived.isEmpty())
        return true;
    // Waiting out the silence would cost a fast line nearly half its transactions. Bytes that come later are seen
    // when the next request is on its way, before its reply can be, and are refused then.
    const Result<QByteArray> bytes = FLine.ReadAvailable(modbus::MaxFrameSize);
    if (!bytes || bytes->isEmpty())
        return false;
    // They stay, to go with the buffers.
    Append(*bytes);
    return true;
}

void TFrameLine::DiscardReceived()
{
    FReceived.clear();
    FSeen.clear();
    FLine.DiscardInput();
}

void TFrameLine::EmptyBuffers()
{
    DiscardReceived();
    FLine.DiscardOutput();
}

QByteArray TFrameLine::SkipReplies(qsizetype replies)
{
    QByteArray skipped = FReceived;
    for (qsizetype left = replies * modbus::MaxFrameSize; left > 0 && !IsStopped();) {
        const QByteArray bytes = FLine.Read(FSettings.packetTimeout).ValueOr({});
        if (bytes.isEmpty())
            break;
        skipped += bytes;
        left -= bytes.size();
    }
    return skipped;
}

void TFrameLine::Stop()
{
    FStopped.Set();
    FLine.Wake();
}

bool TFrameLine::Put(QByteArrayView bytes)
{
    FSentAt = LineClock::now();
    const Result<> written = FLine.Write(bytes, FrameTime(bytes.size()) + SendingGrace);
    // An unplugged adapter has no line error code, yet the operator must see that the port fails.
    if (!written)
        FMonitor.ReportError(PortError::LineErrorSending);
    return static_cast<bool>(written);
}

bool TFrameLine::PutOnAir(QByteArrayView bytes)
{
    // What the radio echoes is to go, but not a byte of the reply. Without keying, the unit cannot answer before
    // the frame has left; with it, not before RTS drops, and then it may answer at once.
    const bool flushEcho = FSettings.radioFlush && !FSettings.asynchronous;
    bool sent = false;
    if (!FSettings.transmitFlow) {
        // As when keyed: the line may report the frame sent before it has left, and the echo of its last byte
        // comes a character after that.
        const Instant echoEnd = Clock::After(FrameTime(bytes.size() + 1));
        sent = Put(bytes);
        if (flushEcho) {
            AwaitSent(bytes.size());
            Pause(std::chrono::ceil<std::chrono::milliseconds>(echoEnd - Clock::Now()));
            EmptyBuffers();
        }
    } else if (KeyTransmitter()) {
        const Instant frameEnd = Clock::After(FrameTime(bytes.size()));
        sent = Put(bytes);
        AwaitSent(bytes.size());
        // An adapter calls its buffer empty while the last bytes are still on their way.
        Pause(std::chrono::ceil<std::chrono::milliseconds>(frameEnd - Clock::Now()));
        Pause(FSettings.rtsHold);
        if (flushEcho)
            EmptyBuffers();
        else
            RefuseArrived();
    } else if (flushEcho) {
        EmptyBuffers();
    }
    FLine.SetRts(false);
    return sent;
}

bool TFrameLine::KeyTransmitter()
{
    if (!AwaitSignal(&LineSignals::dcd, false, FSettings.transmitDcdTimeout))
        return FLine.Signals().cts;
    FLine.SetRts(true);
    return AwaitSignal(&LineSignals::cts, true, FSettings.ctsTimeout);
}

bool TFrameLine::AwaitSignal(bool LineSignals::*signal, bool on, std::chrono::milliseconds timeout)
{
    return !IsStopped() && FLine.WaitForSignal(signal, on, timeout) == LineWait::Ready;
}

void TFrameLine::AwaitSent(qsizetype size)
{
    if (!IsStopped())
        FLine.Drain(FrameTime(size) + SendingGrace);
}

std::chrono::milliseconds TFrameLine::FrameTime(qsizetype size) const
{
    return std::chrono::milliseconds(size * BitsPerByte * 1000 / std::max(FSettings.baudRate, 1) + 1);
}

std::chrono::nanoseconds TFrameLine::LineTime(qsizetype size) const
{
    return std::chrono::nanoseconds(std::chrono::seconds(1)) * size * BitsPerByte / std::max(FSettings.baudRate, 1);
}

std::chrono::nanoseconds TFrameLine::UnitLineTime(qsizetype size) const
{
    return LineTime(size) * (100 - UnitClockTolerancePercent) / 100;
}

void TFrameLine::Collect(bool whileCarrier, Instant notBefore, bool echoed, QByteArray& early, QByteArray& refused)
{
    Instant deadline = Clock::After(FSettings.packetTimeout);
    for (bool foreignToCome = false;
         (foreignToCome || FReceived.size() < modbus::ExpectedReplySize(FReceived)) && !IsStopped();) {
        const bool carrierLost = whileCarrier && !FLine.Signals().dcd;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::Now());
        // What came before the carrier went still belongs to the reply.
        if (!carrierLost)
            FLine.WaitForInput(whileCarrier ? std::min(left, CarrierPollPeriod) : left);

        const Result<QByteArray> bytes = FLine.ReadAvailable(modbus::MaxFrameSize);
        if (!bytes)
            return;
        Append(*bytes);
        const auto timely = std::ranges::find_if(FSeen, [&](Instant seen) { return seen >= notBefore; });
        const qsizetype earlyCount = timely - FSeen.begin();
        early += FReceived.left(earlyCount);
        FReceived.remove(0, earlyCount);
        FSeen.erase(FSeen.begin(), timely);
        foreignToCome = TakeForeign(echoed, early, refused);
        if (carrierLost || (bytes->isEmpty() && Clock::HasPassed(deadline)))
            return;
        if (!bytes->isEmpty())
            deadline = Clock::After(FSettings.packetTimeout);
    }
}

void TFrameLine::ReportLineError(PortError as)
{
    if (const LineError error = FLine.TakeLineError(); error != LineError::None)
        FMonitor.ReportError(as, static_cast<MessageParam>(error));
}

} // namespace telvo::manager
