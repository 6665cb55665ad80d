#pragma once

#include "platform/core/file_descriptor.h"
#include "tests/rig/line/pseudo_terminal.h"

#include <QByteArray>

#include <chrono>
#include <deque>
#include <optional>

namespace telvo::rig {

using Instant = std::chrono::steady_clock::time_point;

/// What lies between the master and the units: a terminal, its speed, and perhaps a pair of radios.
class TWire {
public:
    explicit TWire(TPseudoTerminal::Wiring wiring) : FTerminal(wiring) {}

    TPseudoTerminal& Terminal() { return FTerminal; }
    /// Serves `device` in place of the terminal, until it hangs up.
    void Attach(const QByteArray& device);
    void Detach();

    void SetBaudRate(int baudRate);
    /// Hands what the units send over in blocks, as a USB adapter does with its latency timer: a block goes
    /// `latency` after its first byte came, with whatever has come by then. 0 hands each byte over as it comes.
    void SetLatency(std::chrono::milliseconds latency) { FLatency = latency; }
    /// With a negative delay, CTS never comes.
    void UseRadio(std::chrono::milliseconds ctsDelay, bool echo);
    void SetChannelBusy(bool busy);

    int Descriptor() const;
    /// To be called when the descriptor is readable.
    QByteArray Receive();
    /// Accounts for the time that `size` bytes take to arrive: at least what they take at the master's speed.
    void CountReceived(qsizetype size, Instant now);
    /// Queues bytes behind earlier ones, to leave `delay` after the last that were received.
    void Send(const QByteArray& bytes, Instant now, std::chrono::milliseconds delay = {});
    /// Queues bytes to be written at once at `at`, or behind earlier ones, however fast that is.
    void SendBlock(const QByteArray& bytes, Instant at);
    /// Does what is due, and says when there is more to do.
    Instant Serve(Instant now);

private:
    struct Piece {
        Instant due;
        QByteArray bytes;
    };

    struct Radio {
        std::chrono::milliseconds ctsDelay;
        bool echo;
        /// Keeps the terminal open, to see whether the master has read the reply.
        TFileDescriptor masterSide;
        std::optional<Instant> keyedAt;
        /// Until when the unit's carrier lingers.
        Instant carrierUntil;
    };

    void Key(Instant now);
    /// What a byte takes on the wire.
    std::chrono::nanoseconds ByteTime() const;
    void Write(const QByteArray& bytes);

    TPseudoTerminal FTerminal;
    TFileDescriptor FAttached;
    std::chrono::nanoseconds FByteTime{0};
    Instant FReceivedUntil;
    Instant FSendingUntil;
    std::deque<Piece> FOutput;
    std::chrono::milliseconds FLatency{0};
    /// Come from the units, and held by the adapter until `FGatheredUntil`.
    QByteArray FGathered;
    Instant FGatheredUntil;
    std::optional<Radio> FRadio;
    bool FChannelBusy = false;
};

} // namespace telvo::rig
