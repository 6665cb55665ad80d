#include "manager/link/port/frame_line.h"

#include "manager/link/port/frames.h"

#include <algorithm>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr int BitsPerByte = 10;
constexpr auto CarrierPollPeriod = 1ms;
/// How much longer than its frame time a line may take over a frame before it counts as stuck.
constexpr auto SendingGrace = 1s;

} // namespace

TFrameLine::TFrameLine(TSerialLine& line, const TPortSettings& settings, TPortMonitor& monitor)
    : FLine(line), FSettings(settings), FMonitor(monitor)
{
}

bool TFrameLine::Send(std::span<const QByteArray> frames)
{
    QByteArray bytes;
    for (const QByteArray& frame : frames)
        bytes += frame;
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

QByteArray TFrameLine::Receive()
{
    const bool gated = IsRadio() && FSettings.receiveFlow;
    const bool audible = !gated || AwaitSignal(&LineSignals::dcd, true, FSettings.receiveDcdTimeout);
    FMonitor.Snoop(WM_SNOOP_RX, 1);
    if (audible)
        Collect(gated);

    const QByteArray reply = FReceived.left(modbus::ExpectedReplySize(FReceived));
    FReceived.remove(0, reply.size());
    FMonitor.SnoopBytes(WM_SNOOP_RX_BYTE, reply);
    FMonitor.Snoop(WM_SNOOP_RX, 0);
    ReportLineError(PortError::LineErrorReceiving);
    if (!reply.isEmpty()) {
        FMonitor.Count(WM_STAT_PACKETS_RECEIVED);
        FMonitor.Count(WM_STAT_BYTES_RECEIVED, reply.size());
    }
    return reply;
}

void TFrameLine::DiscardReceived()
{
    FReceived.clear();
    FLine.DiscardInput();
}

void TFrameLine::EmptyBuffers()
{
    DiscardReceived();
    FLine.DiscardOutput();
}

void TFrameLine::SkipReplies(qsizetype replies)
{
    for (qsizetype left = replies * modbus::MaxFrameSize; left > 0 && !IsStopped();) {
        const qsizetype skipped = FLine.Read(FSettings.packetTimeout).ValueOr({}).size();
        if (skipped == 0)
            break;
        left -= skipped;
    }
}

void TFrameLine::Stop()
{
    FStopped.Set();
    FLine.Wake();
}

bool TFrameLine::Put(QByteArrayView bytes)
{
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
        sent = Put(bytes);
        if (flushEcho) {
            AwaitSent(bytes.size());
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

void TFrameLine::Collect(bool whileCarrier)
{
    Instant deadline = Clock::After(FSettings.packetTimeout);
    while (FReceived.size() < modbus::ExpectedReplySize(FReceived) && !IsStopped()) {
        const bool carrierLost = whileCarrier && !FLine.Signals().dcd;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::Now());
        // What came before the carrier went still belongs to the reply.
        if (!carrierLost)
            FLine.WaitForInput(whileCarrier ? std::min(left, CarrierPollPeriod) : left);

        const Result<QByteArray> bytes = FLine.ReadAvailable(modbus::MaxFrameSize);
        if (!bytes)
            return;
        FReceived += *bytes;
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
