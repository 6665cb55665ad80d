#pragma once

#include "platform/core/clock.h"
#include "platform/core/file_descriptor.h"
#include "platform/core/result.h"

#include <QByteArray>

#include <chrono>
#include <functional>

namespace telvo {

enum class Parity { None, Even, Odd };

struct LineSettings {
    int baudRate = 38400;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    /// Sends only while CTS is on, and lets the driver work RTS.
    bool hardwareFlow = false;
    /// Off for a radio, where RTS keys the transmitter.
    bool raiseRtsOnOpen = true;

    bool operator==(const LineSettings&) const = default;
};

/// Refuses settings that no line can take.
Result<> CheckLineSettings(const LineSettings& settings);

/// What the far end signals.
struct LineSignals {
    bool cts = false;
    bool dsr = false;
    bool dcd = false;
    bool ring = false;

    bool operator==(const LineSignals&) const = default;
};

/// The numbers are those that operators see in error reports.
enum class LineError { None = 0, BufferOverrun = 1, Overrun = 2, Parity = 3, Framing = 4, Break = 9 };

enum class LineWait { Ready, TimedOut, Woken };

/// A serial line that can be opened and closed any number of times. Any thread may call it, but only
/// one at a time should wait on it. The virtual functions never wait for the far end.
class TSerialLine {
public:
    using Timeout = std::chrono::milliseconds;
    static constexpr qsizetype DefaultReadSize = 4096;

    virtual ~TSerialLine() = default;

    /// Opens COM `comNumber` for this object alone, with empty buffers and DTR raised. An open line is closed first.
    virtual Result<> Open(int comNumber, const LineSettings& settings) = 0;
    /// Drops DTR and RTS, discards what is not yet sent, and ends a wait for input.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// Changes an open line's settings at once.
    virtual Result<> Configure(const LineSettings& settings) = 0;

    /// What has arrived, which may be nothing. Fails when the line is closed or its device is gone.
    virtual Result<QByteArray> ReadAvailable(qsizetype maxSize = DefaultReadSize) = 0;
    /// Queues what fits into the transmit buffer, and says how many bytes that was.
    virtual Result<qsizetype> WriteSome(QByteArrayView bytes) = 0;
    /// The number of queued bytes that have not left yet.
    virtual qsizetype PendingOutput() const = 0;
    virtual void DiscardInput() = 0;
    virtual void DiscardOutput() = 0;

    /// False for a line without control signals, such as a virtual port. That reads as CTS and DSR on, DCD off.
    virtual bool HasSignals() const = 0;
    /// All off while the line is closed.
    virtual LineSignals Signals() const = 0;
    virtual void SetRts(bool on) = 0;
    /// Dropping DTR hangs up. A line without control signals goes to speed 0 until DTR is raised again.
    virtual void SetDtr(bool on) = 0;

    /// An error of reception since the last call.
    virtual LineError TakeLineError() = 0;

    /// For a `QSocketNotifier` or `poll`: readable while `ReadAvailable` has bytes or a new failure to report.
    /// It stays the same for this object's life, open or closed.
    virtual int Descriptor() const = 0;

    /// Waits for at least one byte. Gives nothing after the time-out or a `Wake`.
    Result<QByteArray> Read(Timeout timeout, qsizetype maxSize = DefaultReadSize);
    /// Queues all of `bytes`, waiting only while the transmit buffer is full.
    Result<> Write(QByteArrayView bytes, Timeout timeout);
    /// Waits until `Descriptor` is readable. Also ends, as `Woken`, when `otherDescriptor` is.
    LineWait WaitForInput(Timeout timeout, int otherDescriptor = -1);
    /// Waits until everything queued has left.
    LineWait Drain(Timeout timeout);
    /// Waits for one signal: `WaitForSignal(&LineSignals::cts, true, 500ms)`.
    LineWait WaitForSignal(bool LineSignals::*signal, bool on, Timeout timeout);

    /// Ends the wait that another thread is in, or else the next wait.
    void Wake();

protected:
    /// Throws an `Exception` when the process has no descriptors left.
    TSerialLine();

    /// Uses up a pending `Wake`. `Open` does so too, lest one meant for the line's last use end a wait of the next.
    bool TakeWake();

private:
    LineWait WaitOn(int otherDescriptor, Instant deadline);
    LineWait PollUntil(const std::function<bool()>& condition, Timeout timeout);

    TFileDescriptor FWakeEvent;
};

} // namespace telvo
