#include "tests/rig/line/fake_line.h"

#include <algorithm>
#include <sys/timerfd.h>
#include <thread>

namespace telvo::rig {
namespace {

constexpr qsizetype TransmitBufferSize = 4096;

} // namespace

// The descriptor is a timer, so that bytes become readable when they arrive while nobody waits for them in between.
TFakeLine::TFakeLine() : FReadiness(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

void TFakeLine::SetPeer(Peer peer)
{
    const std::scoped_lock lock(FMutex);
    FPeer = std::move(peer);
}

void TFakeLine::Receive(QByteArrayView bytes)
{
    std::chrono::steady_clock::time_point arrival;
    {
        const std::scoped_lock lock(FMutex);
        if (!CheckUsable())
            return;
        // The far end answers once the request has left and the line has kept the peer's silence, and its bytes take
        // their time on the way back too.
        const bool answering = FReceivedUntil < FSentUntil;
        FReceivedUntil = std::max({FReceivedUntil, FSentUntil, std::chrono::steady_clock::now()}) +
                         (answering ? LineTime(FPeer.silentHalfCharacters) / 2 : std::chrono::nanoseconds(0)) +
                         LineTime(bytes.size()) * 100 / (100 + FPeer.fasterByPercent);
        arrival = FReceivedUntil;
        FArriving.emplace_back(arrival, bytes.toByteArray());
        Deliver();
        // A reaction runs in the thread that uses the line, which gets them within the call that sent: a loaded
        // machine cannot make them late for its time-outs.
        if (FReacting == std::this_thread::get_id()) {
            std::this_thread::sleep_until(arrival);
            Deliver();
            return;
        }
    }
    // Any other caller has them there when this returns, without holding up the line's user meanwhile.
    std::this_thread::sleep_until(arrival);
}

QByteArray TFakeLine::TakeSent()
{
    const std::scoped_lock lock(FMutex);
    return std::exchange(FSent, {});
}

void TFakeLine::SetSignal(bool LineSignals::*signal, bool on)
{
    const std::scoped_lock lock(FMutex);
    FSignals.*signal = on;
    Transmit();
}

void TFakeLine::InjectError(LineError error)
{
    const std::scoped_lock lock(FMutex);
    FError = error;
}

void TFakeLine::SetUnplugged(bool unplugged)
{
    const std::scoped_lock lock(FMutex);
    FUnplugged = unplugged;
    Deliver();
}

int TFakeLine::InputDiscards() const
{
    const std::scoped_lock lock(FMutex);
    return FInputDiscards;
}

int TFakeLine::ComNumber() const
{
    const std::scoped_lock lock(FMutex);
    return FComNumber;
}

LineSettings TFakeLine::Settings() const
{
    const std::scoped_lock lock(FMutex);
    return FSettings;
}

bool TFakeLine::Rts() const
{
    const std::scoped_lock lock(FMutex);
    return FRts;
}

bool TFakeLine::Dtr() const
{
    const std::scoped_lock lock(FMutex);
    return FDtr;
}

Result<> TFakeLine::Open(int comNumber, const LineSettings& settings)
{
    const std::scoped_lock lock(FMutex);
    Close();
    if (FUnplugged)
        return Error{QString("Cannot open COM%1: it is unplugged").arg(comNumber)};
    if (Result<> valid = CheckLineSettings(settings); !valid)
        return valid;
    FOpen = true;
    FComNumber = comNumber;
    FSettings = settings;
    FError = LineError::None;
    TakeWake();
    SetRts(settings.raiseRtsOnOpen);
    SetDtr(true);
    return {};
}

void TFakeLine::Close()
{
    const std::scoped_lock lock(FMutex);
    if (!FOpen)
        return;
    DiscardOutput();
    SetRts(false);
    SetDtr(false);
    DiscardInput();
    FArriving.clear();
    FOpen = false;
    Deliver();
    Wake();
}

bool TFakeLine::IsOpen() const
{
    const std::scoped_lock lock(FMutex);
    return FOpen;
}

Result<> TFakeLine::Configure(const LineSettings& settings)
{
    const std::scoped_lock lock(FMutex);
    Result<> accepted = FOpen ? CheckLineSettings(settings) : CheckUsable();
    if (accepted) {
        FSettings = settings;
        Transmit();
    }
    return accepted;
}

Result<QByteArray> TFakeLine::ReadAvailable(qsizetype maxSize)
{
    const std::scoped_lock lock(FMutex);
    Deliver();
    if (const Result<> usable = CheckUsable(); !usable)
        return usable.Failure();
    const QByteArray bytes = FInput.left(maxSize);
    FInput.remove(0, bytes.size());
    Deliver();
    return bytes;
}

Result<qsizetype> TFakeLine::WriteSome(QByteArrayView bytes)
{
    const std::scoped_lock lock(FMutex);
    if (const Result<> usable = CheckUsable(); !usable)
        return usable.Failure();
    const qsizetype count = std::min(bytes.size(), TransmitBufferSize - FPending.size());
    FPending.append(bytes.first(count));
    Transmit();
    return count;
}

qsizetype TFakeLine::PendingOutput() const
{
    const std::scoped_lock lock(FMutex);
    return FPending.size();
}

void TFakeLine::DiscardInput()
{
    const std::scoped_lock lock(FMutex);
    // What is still on the wire is not in the buffer yet.
    Deliver();
    FInput.clear();
    ++FInputDiscards;
    Deliver();
}

void TFakeLine::DiscardOutput()
{
    const std::scoped_lock lock(FMutex);
    FPending.clear();
}

LineSignals TFakeLine::Signals() const
{
    const std::scoped_lock lock(FMutex);
    return CheckUsable() ? FSignals : LineSignals{};
}

void TFakeLine::SetRts(bool on)
{
    const std::scoped_lock lock(FMutex);
    SetOutput(FRts, on, FPeer.onRts);
}

void TFakeLine::SetDtr(bool on)
{
    const std::scoped_lock lock(FMutex);
    SetOutput(FDtr, on, FPeer.onDtr);
}

LineError TFakeLine::TakeLineError()
{
    const std::scoped_lock lock(FMutex);
    return std::exchange(FError, LineError::None);
}

Result<> TFakeLine::CheckUsable() const
{
    if (!FOpen)
        return Error{"The serial line is not open"};
    if (FUnplugged)
        return Error{QString("COM%1: the device is gone").arg(FComNumber)};
    return {};
}

void TFakeLine::React(const std::function<void()>& reaction)
{
    const std::thread::id outer = std::exchange(FReacting, std::this_thread::get_id());
    reaction();
    FReacting = outer;
}

void TFakeLine::Deliver()
{
    const auto now = std::chrono::steady_clock::now();
    for (; !FArriving.empty() && FArriving.front().first <= now; FArriving.pop_front())
        FInput += FArriving.front().second;
    // Ready at once: an unusable line, for its error to be read, or input. Else when the next bytes arrive, or never.
    const bool ready = FOpen && (FUnplugged || !FInput.isEmpty());
    itimerspec timer{};
    if (ready) {
        timer.it_value.tv_nsec = 1;
    } else if (FOpen && !FArriving.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(FArriving.front().first - now);
        timer.it_value.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
        timer.it_value.tv_nsec = std::max<long>(static_cast<long>(left.count() % 1'000'000'000), 1);
    }
    ::timerfd_settime(FReadiness.Get(), 0, &timer, nullptr);
}

void TFakeLine::SetOutput(bool& output, bool on, const std::function<void(bool)>& reaction)
{
    if (FOpen && std::exchange(output, on) != on && reaction)
        React([&] { reaction(on); });
}

std::chrono::nanoseconds TFakeLine::LineTime(qsizetype size) const
{
    constexpr int BitsPerByte = 10;
    return std::chrono::nanoseconds(std::chrono::seconds(1)) * size * BitsPerByte / std::max(FSettings.baudRate, 1);
}

void TFakeLine::Transmit()
{
    if (FPending.isEmpty() || (FSettings.hardwareFlow && !FSignals.cts))
        return;
    const QByteArray bytes = std::exchange(FPending, {});
    FSent += bytes;
    FSentUntil = std::max(FSentUntil, std::chrono::steady_clock::now()) + LineTime(bytes.size());
    if (FPeer.onBytes)
        React([&] { FPeer.onBytes(bytes); });
}

} // namespace telvo::rig
