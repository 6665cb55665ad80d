#pragma once

#include "manager/base/core/port_settings.h"
#include "manager/link/port/port_monitor.h"
#include "platform/messages/event.h"
#include "platform/serial/serial_line.h"

#include <span>

namespace telvo::manager {

/// Sends and receives whole frames on a port's serial line, keying the transmitter of a radio. For the port thread.
class TFrameLine {
public:
    TFrameLine(TSerialLine& line, const TPortSettings& settings, TPortMonitor& monitor);

    bool IsOpen() const { return FLine.IsOpen(); }
    /// Sends the frames back to back.
    bool Send(std::span<const QByteArray> frames);
    /// One reply, or as much of it as came before the line fell silent.
    QByteArray Receive();

    void DiscardReceived();
    /// Also discards what is not yet sent.
    void EmptyBuffers();
    /// Lets the line fall silent, unless it brings more than `replies` replies can hold.
    void SkipReplies(qsizetype replies);
    void Pause(std::chrono::milliseconds span) { FStopped.Wait(span); }

    /// Cuts this and every later wait short. For any thread.
    void Stop();
    bool IsStopped() const { return FStopped.IsSet(); }

private:
    bool IsRadio() const { return FSettings.type == PortType::RadioModem; }
    bool Put(QByteArrayView bytes);
    bool PutOnAir(QByteArrayView bytes);
    bool KeyTransmitter();
    bool AwaitSignal(bool LineSignals::*signal, bool on, std::chrono::milliseconds timeout);
    void AwaitSent(qsizetype size);
    std::chrono::milliseconds FrameTime(qsizetype size) const;
    /// Reads until `FReceived` holds a whole reply, or no more will come.
    void Collect(bool whileCarrier);
    void ReportLineError(PortError as);

    TSerialLine& FLine;
    const TPortSettings& FSettings;
    TPortMonitor& FMonitor;
    TEvent FStopped;
    /// Read from the line but not yet taken: the replies to a burst come without gaps.
    QByteArray FReceived;
};

} // namespace telvo::manager
