#pragma once

#include "platform/serial/serial_line.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace telvo::rig {

/// A serial line within the process, whose far end is the test. CTS and DSR start on.
class TFakeLine final : public TSerialLine {
public:
    /// Reactions of the far end. They run in the thread that uses the line, and may call it.
    struct Peer {
        std::function<void(const QByteArray& bytes)> onBytes;
        std::function<void(bool on)> onRts;
        std::function<void(bool on)> onDtr;
        /// The silence that the far end keeps after a request before it answers, in half characters: a unit keeps
        /// three and a half, while some slaves and converters answer at once.
        int silentHalfCharacters = 7;
        /// How much faster than the line's speed the far end's clock sends its bytes, in percent.
        int fasterByPercent = 0;
    };

    TFakeLine();

    void SetPeer(Peer peer);
    /// Bytes from the far end. They are lost while the line is closed. As on a wire, they arrive no sooner than what
    /// was sent has had the time to leave at the line's speed, so an answer comes after its request. Either way they
    /// have arrived when this returns; a call from another thread than the line's user does not hold that up.
    void Receive(QByteArrayView bytes);
    /// What has left the line since the last call. Hardware flow control holds bytes back while CTS is off.
    QByteArray TakeSent();
    void SetSignal(bool LineSignals::*signal, bool on);
    void InjectError(LineError error);
    /// While unplugged, the line cannot be opened, read or written.
    void SetUnplugged(bool unplugged);

    /// How often the receive buffer was emptied.
    int InputDiscards() const;
    int ComNumber() const;
    LineSettings Settings() const;
    bool Rts() const;
    bool Dtr() const;

    Result<> Open(int comNumber, const LineSettings& settings) override;
    void Close() override;
    bool IsOpen() const override;
    Result<> Configure(const LineSettings& settings) override;
    Result<QByteArray> ReadAvailable(qsizetype maxSize = DefaultReadSize) override;
    Result<qsizetype> WriteSome(QByteArrayView bytes) override;
    qsizetype PendingOutput() const override;
    void DiscardInput() override;
    void DiscardOutput() override;
    bool HasSignals() const override { return true; }
    LineSignals Signals() const override;
    void SetRts(bool on) override;
    void SetDtr(bool on) override;
    LineError TakeLineError() override;
    int Descriptor() const override { return FReadiness.Get(); }

private:
    Result<> CheckUsable() const;
    /// Takes into `FInput` what has arrived by now, and has the descriptor ready when there is input, or when the
    /// next bytes arrive.
    void Deliver();
    /// Runs one of the peer's reactions, holding the lock.
    void React(const std::function<void()>& reaction);
    void SetOutput(bool& output, bool on, const std::function<void(bool)>& reaction);
    void Transmit();
    std::chrono::nanoseconds LineTime(qsizetype size) const;

    mutable std::recursive_mutex FMutex;
    TFileDescriptor FReadiness;
    Peer FPeer;
    int FComNumber = 0;
    LineSettings FSettings;
    LineSignals FSignals{.cts = true, .dsr = true};
    LineError FError = LineError::None;
    bool FOpen = false;
    bool FUnplugged = false;
    bool FRts = false;
    bool FDtr = false;
    /// What has arrived, and what is still on its way.
    QByteArray FInput;
    std::deque<std::pair<std::chrono::steady_clock::time_point, QByteArray>> FArriving;
    QByteArray FPending;
    /// The thread that runs a reaction of the peer, while it does.
    std::thread::id FReacting;
    QByteArray FSent;
    int FInputDiscards = 0;
    /// When the last byte sent has left, at the line's speed.
    std::chrono::steady_clock::time_point FSentUntil;
    std::chrono::steady_clock::time_point FReceivedUntil;
};

} // namespace telvo::rig
