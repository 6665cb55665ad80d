#include "platform/serial/serial_line.h"

#include "platform/core/clock.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>

namespace telvo {
namespace {

/// The kernel has no wait for a control signal or an empty transmitter that takes a time-out.
constexpr int PollMilliseconds = 1;

} // namespace

Result<> CheckLineSettings(const LineSettings& settings)
{
    if (settings.baudRate <= 0)
        return Error{QString("%1 is not a baud rate").arg(settings.baudRate)};
    if (settings.dataBits < 5 || settings.dataBits > 8)
        return Error{QString("A line has 5 to 8 data bits, not %1").arg(settings.dataBits)};
    if (settings.stopBits < 1 || settings.stopBits > 2)
        return Error{QString("A line has 1 or 2 stop bits, not %1").arg(settings.stopBits)};
    return {};
}

TSerialLine::TSerialLine() : FWakeEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!FWakeEvent)
        throw Exception("Cannot create a serial line: " + qt_error_string(errno));
}

Result<QByteArray> TSerialLine::Read(Timeout timeout, qsizetype maxSize)
{
    const Instant deadline = Clock::After(timeout);
    for (bool waitIsOver = maxSize <= 0;;) {
        Result<QByteArray> bytes = ReadAvailable(maxSize);
        if (!bytes || !bytes->isEmpty() || waitIsOver)
            return bytes;
        waitIsOver = WaitOn(-1, deadline) != LineWait::Ready || Clock::HasPassed(deadline);
    }
}

Result<> TSerialLine::Write(QByteArrayView bytes, Timeout timeout)
{
    Result<qsizetype> written = 0;
    const LineWait end = PollUntil(
        [&] {
            written = WriteSome(bytes);
            bytes = bytes.sliced(written.ValueOr(0));
            return !written || bytes.isEmpty();
        },
        timeout);
    if (!written)
        return written.Failure();
    if (end != LineWait::Ready)
        return Error{QString("The serial line did not take the last %1 bytes").arg(bytes.size())};
    return {};
}

LineWait TSerialLine::WaitForInput(Timeout timeout, int otherDescriptor)
{
    return WaitOn(otherDescriptor, Clock::After(timeout));
}

LineWait TSerialLine::Drain(Timeout timeout)
{
    return PollUntil([this] { return PendingOutput() == 0; }, timeout);
}

LineWait TSerialLine::WaitForSignal(bool LineSignals::*signal, bool on, Timeout timeout)
{
    return PollUntil([&] { return Signals().*signal == on; }, timeout);
}

void TSerialLine::Wake()
{
    ::eventfd_write(FWakeEvent.Get(), 1);
}

bool TSerialLine::TakeWake()
{
    eventfd_t count = 0;
    return ::eventfd_read(FWakeEvent.Get(), &count) == 0;
}

LineWait TSerialLine::WaitOn(int otherDescriptor, Instant deadline)
{
    std::array<pollfd, 3> watched{{{FWakeEvent.Get(), POLLIN}, {Descriptor(), POLLIN}, {otherDescriptor, POLLIN}}};
    const auto& [wake, line, other] = watched;
    Clock::Poll(watched, deadline);
    if (wake.revents != 0) {
        TakeWake();
        return LineWait::Woken;
    }
    // The other descriptor comes first, so that a babbling line cannot starve a thread's messages.
    if (other.revents != 0)
        return LineWait::Woken;
    return line.revents != 0 ? LineWait::Ready : LineWait::TimedOut;
}

LineWait TSerialLine::PollUntil(const std::function<bool()>& condition, Timeout timeout)
{
    const Instant deadline = Clock::After(timeout);
    while (!condition()) {
        if (Clock::HasPassed(deadline))
            return LineWait::TimedOut;
        // The pause is in real time: the line goes on working while a replaced clock stands still.
        pollfd wake{FWakeEvent.Get(), POLLIN};
        if (::poll(&wake, 1, PollMilliseconds) > 0 && TakeWake())
            return LineWait::Woken;
    }
    return LineWait::Ready;
}

} // namespace telvo
