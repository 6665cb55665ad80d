#include "tests/rig/unit/program/wire.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <termios.h>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;

constexpr int BitsPerByte = 10;
/// A slow reply trickles in, in pieces of this size.
constexpr qsizetype PieceSize = 16;
/// Control signals announce no change, so they are looked at this often.
constexpr auto SignalInterval = 1ms;
constexpr auto CarrierTail = 10ms;

TFileDescriptor OpenDevice(const QByteArray& path)
{
    TFileDescriptor device(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!device)
        throw std::system_error(errno, std::generic_category(), path.toStdString());
    return device;
}

/// The speed that the other end has set on the device, or 0.
int SpeedOf(const TFileDescriptor& device)
{
    constexpr std::array<std::pair<speed_t, int>, 12> Speeds{{{B300, 300},
                                                              {B600, 600},
                                                              {B1200, 1200},
                                                              {B2400, 2400},
                                                              {B4800, 4800},
                                                              {B9600, 9600},
                                                              {B19200, 19200},
                                                              {B38400, 38400},
                                                              {B57600, 57600},
                                                              {B115200, 115200},
                                                              {B230400, 230400},
                                                              {B460800, 460800}}};
    termios mode{};
    if (::tcgetattr(device.Get(), &mode) != 0)
        return 0;
    const auto found = std::ranges::find(Speeds, ::cfgetospeed(&mode), &std::pair<speed_t, int>::first);
    return found == Speeds.end() ? 0 : found->second;
}

bool HasUnreadInput(const TFileDescriptor& terminal)
{
    // Unlike FIONREAD, this counts bytes that the kernel is still handing over.
    pollfd watched{terminal.Get(), POLLIN};
    return ::poll(&watched, 1, 0) > 0;
}

} // namespace

void TWire::Attach(const QByteArray& device)
{
    FAttached = OpenDevice(device);
    FOutput.clear();
    FGathered.clear();
    if (termios mode{}; ::tcgetattr(FAttached.Get(), &mode) == 0) {
        ::cfmakeraw(&mode);
        ::tcsetattr(FAttached.Get(), TCSANOW, &mode);
    }
}

void TWire::Detach()
{
    FAttached.Reset();
    FOutput.clear();
    FGathered.clear();
}

void TWire::SetBaudRate(int baudRate)
{
    FByteTime = baudRate > 0 ? std::chrono::nanoseconds(1s) * BitsPerByte / baudRate : 0ns;
}

void TWire::UseRadio(std::chrono::milliseconds ctsDelay, bool echo)
{
    FTerminal.SetSignal(&LineSignals::cts, false);
    FRadio = Radio{ctsDelay, echo, OpenDevice(FTerminal.Path().toLocal8Bit())};
}

void TWire::SetChannelBusy(bool busy)
{
    FTerminal.SetSignal(&LineSignals::dcd, busy);
    FChannelBusy = busy;
}

int TWire::Descriptor() const
{
    return FAttached ? FAttached.Get() : FTerminal.Descriptor();
}

QByteArray TWire::Receive()
{
    std::array<char, 4096> block;
    const ssize_t count = ::read(Descriptor(), block.data(), block.size());
    if (count <= 0) {
        if (FAttached && (count == 0 || (errno != EAGAIN && errno != EINTR)))
            Detach();
        return {};
    }
    const QByteArray bytes(block.data(), count);
    if (FRadio && FRadio->echo)
        Write(bytes);
    return bytes;
}

std::chrono::nanoseconds TWire::ByteTime() const
{
    // Whatever the speed asked of the rig, the master's own is the fastest that the line carries.
    const int masterSpeed = FAttached ? SpeedOf(FAttached) : FTerminal.Settings().baudRate;
    const std::chrono::nanoseconds masterByteTime =
        masterSpeed > 0 ? std::chrono::nanoseconds(1s) * BitsPerByte / masterSpeed : 0ns;
    return std::max(FByteTime, masterByteTime);
}

void TWire::CountReceived(qsizetype size, Instant now)
{
    const std::chrono::nanoseconds byteTime = ByteTime();
    // A unit knows that a request has ended only once the line has been silent for three and a half characters.
    FReceivedUntil = std::max(FReceivedUntil, now) + size * byteTime + byteTime * 7 / 2;
}

void TWire::Send(const QByteArray& bytes, Instant now, std::chrono::milliseconds delay)
{
    const std::chrono::nanoseconds byteTime = ByteTime();
    FSendingUntil = std::max(FSendingUntil, std::max(FReceivedUntil, now) + delay);
    for (qsizetype offset = 0; offset < bytes.size(); offset += PieceSize) {
        const QByteArray piece = bytes.mid(offset, PieceSize);
        FSendingUntil += piece.size() * byteTime;
        FOutput.push_back({FSendingUntil, piece});
    }
}

void TWire::SendBlock(const QByteArray& bytes, Instant at)
{
    FSendingUntil = std::max(FSendingUntil, at);
    FOutput.push_back({FSendingUntil, bytes});
}

Instant TWire::Serve(Instant now)
{
    if (FRadio)
        Key(now);
    // A radio cannot answer while the other one holds the channel.
    const bool channelTaken = FRadio && FRadio->keyedAt;
    QByteArray due;
    for (; !channelTaken && !FOutput.empty() && FOutput.front().due <= now; FOutput.pop_front())
        due += FOutput.front().bytes;
    if (FRadio) {
        if (!due.isEmpty() || (now < FRadio->carrierUntil && HasUnreadInput(FRadio->masterSide)))
            FRadio->carrierUntil = now + CarrierTail + PieceSize * FByteTime;
        FTerminal.SetSignal(&LineSignals::dcd, FChannelBusy || now < FRadio->carrierUntil);
    }
    if (FLatency > 0ms && !due.isEmpty()) {
        if (FGathered.isEmpty())
            FGatheredUntil = now + FLatency;
        FGathered += std::exchange(due, {});
    }
    if (!FGathered.isEmpty() && now >= FGatheredUntil)
        due = std::exchange(FGathered, {});
    if (!due.isEmpty())
        Write(due);
    const Instant gathered = FGathered.isEmpty() ? Instant::max() : FGatheredUntil;
    if (FRadio)
        return std::min(now + SignalInterval, gathered);
    return std::min(FOutput.empty() ? Instant::max() : FOutput.front().due, gathered);
}

void TWire::Key(Instant now)
{
    if (!FTerminal.Rts())
        FRadio->keyedAt.reset();
    else if (!FRadio->keyedAt)
        FRadio->keyedAt = now;
    const bool clear = FRadio->keyedAt && FRadio->ctsDelay >= 0ms && now - *FRadio->keyedAt >= FRadio->ctsDelay;
    FTerminal.SetSignal(&LineSignals::cts, clear);
}

void TWire::Write(const QByteArray& bytes)
{
    // As on a wire, what the receiver has no room for is lost.
    [[maybe_unused]] const ssize_t written = ::write(Descriptor(), bytes.constData(), bytes.size());
}

} // namespace telvo::rig
