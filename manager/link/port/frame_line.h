#pragma once

#include "manager/base/core/port_settings.h"
#include "manager/link/port/port_monitor.h"
#include "platform/messages/event.h"
#include "platform/serial/serial_line.h"

#include <span>
#include <vector>

namespace telvo::manager {

/// Sends and receives whole frames on a port's serial line, keying the transmitter of a radio. For the port thread.
///
/// RTU frames carry no transaction number, so a reply is also known by its timing: bytes that arrived before its
/// request could have reached the unit, or a frame that ended before its bytes could have followed the request, are
/// someone else's, and are refused on the spot.
class TFrameLine {
public:
    struct Reply {
        QByteArray frame;
        /// Other bytes ran into it, with no silence between: it may be anyone's.
        bool runOn = false;
        /// What was refused within this reception as someone else's, in the order it came.
        QByteArray refused;
    };

    TFrameLine(TSerialLine& line, const TPortSettings& settings, TPortMonitor& monitor);

    bool IsOpen() const { return FLine.IsOpen(); }
    /// Sends the frames back to back.
    bool Send(std::span<const QByteArray> frames);
    /// The reply to the next frame of the last `Send`, or as much of it as came before the line fell silent.
    /// Nothing may come right behind the reply to the last frame.
    Reply Receive();

    void DiscardReceived();
    /// Also discards what is not yet sent.
    void EmptyBuffers();
    /// The line may be another one now, which need not echo what it sends.
    void ForgetEcho() { FEchoes = false; }
    /// Lets the line fall silent, unless it brings more than `replies` replies can hold. Gives what it brought, after
    /// what was received and not yet taken.
    QByteArray SkipReplies(qsizetype replies);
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
    /// What `size` bytes take on the wire, exactly.
    std::chrono::nanoseconds LineTime(qsizetype size) const;
    /// The least time that so many bytes from a unit take: its clock may run fast by `UnitClockTolerancePercent`.
    std::chrono::nanoseconds UnitLineTime(qsizetype size) const;
    /// Takes the frame at the head of what was read, and gives when its last byte was seen.
    QByteArray TakeFrame(Instant& ended);
    /// Counts bytes received that are not the reply.
    void Hear(const QByteArray& bytes);
    /// Counts bytes that are not the reply as a bad one, and says so.
    void Refuse(const QByteArray& bytes);
    /// A keyed radio, or one that flushes after sending: the echo is removed before the reply can come.
    bool RemovesEcho() const;
    /// Learns whether the line echoes, where the port does not remove the echo itself.
    void LearnEcho(bool echoes);
    /// Refuses whatever has been received by now, but the echo of the last `Send`, and keeps the head of it.
    void RefuseArrived();
    /// Moves the bytes at the head of `FReceived` that belong with the `early` ones, or that echo what was sent
    /// when `echoed`, to `early`. A whole frame that began too soon is refused and goes to `refused`, and the echo is
    /// looked for behind it. Says whether the bytes at the head may yet turn out to, once more have come.
    bool TakeForeign(bool echoed, QByteArray& early, QByteArray& refused);
    void TakeAhead(qsizetype count, QByteArray& early);
    /// Says whether other bytes have come right behind the frame just taken.
    bool RunsOn();
    /// Reads until `FReceived` holds a whole reply, or no more will come. Bytes seen before `notBefore`, and an
    /// echo of what was sent when `echoed`, go to `early` instead; whole frames that began too soon go to `refused`.
    void Collect(bool whileCarrier, Instant notBefore, bool echoed, QByteArray& early, QByteArray& refused);
    /// Adds what was just read to `FReceived`, and dates each byte as late as it can have arrived.
    void Append(const QByteArray& bytes);
    void ReportLineError(PortError as);

    TSerialLine& FLine;
    const TPortSettings& FSettings;
    TPortMonitor& FMonitor;
    TEvent FStopped;
    /// Read from the line but not yet taken: the replies to a burst come without gaps.
    QByteArray FReceived;
    /// When each byte of `FReceived` was seen: no later than that, it arrived.
    std::vector<Instant> FSeen;
    /// What the last `Send` put on the line.
    QByteArray FSent;
    /// A copy of a request that no reply copies was heard ahead of the reply, and no reply has come alone since: a copy
    /// of the request heading a reception is the echo, whatever the function. Never set where the port removes the
    /// echo itself.
    bool FEchoes = false;
    /// The head of the echo of the last `Send`, heard while RTS was raised: the rest is to come.
    QByteArray FEchoBegun;
    /// Of the last `Send`: when its first byte could leave at the earliest, and where each frame ends.
    Instant FSentAt;
    std::vector<qsizetype> FFrameEnds;
    std::size_t FRepliesTaken = 0;
};

} // namespace telvo::manager
