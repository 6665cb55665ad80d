#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

namespace telvo::rig {

inline constexpr int Any = -1;

enum FunctionCode {
    ReadRegisters = 3,
    WriteRegister = 6,
    WriteRegisters = 16,
    ReportSlaveId = 17,
    ReadFileRecord = 20,
    WriteFileRecord = 21
};

enum ExceptionCode { IllegalFunction = 1, IllegalAddress = 2, IllegalValue = 3 };

/// Thrown by the unit to answer with an exception.
struct Refusal {
    ExceptionCode code;
};

/// A request as the unit saw it, or a run of bytes that is none, and what came of it.
struct Frame {
    /// Both with their CRC. The reply is empty when none was sent.
    QByteArray request;
    QByteArray reply;
    /// Since the line was started.
    std::chrono::milliseconds time{0};
    /// The frames that the unit read in one piece share this number.
    int burst = 0;

    bool IsIntact() const;
    bool WasRefused() const;
    int Slave() const;
    int Function() const;
    // These three are `Any` where the function has none.
    int Address() const;
    int File() const;
    int Record() const;
    /// The number of bytes to read or write.
    int Size() const;
    /// What a write carries.
    QByteArray Data() const;

    /// "time:burst:request:reply"
    QByteArray Text() const;
    static Frame FromText(const QByteArray& text);
};

struct FrameFilter {
    int slave = Any;
    int function = Any;
    int address = Any;
    int file = Any;
    int record = Any;

    bool Matches(const Frame& frame) const;
};

QByteArray WithCrc(const QByteArray& body);

/// Takes the first request from the front of `input`, or the noise before it. Nothing while no request is complete.
std::optional<QByteArray> TakeRequest(QByteArray& input);

/// The answer that refuses `request`, without its CRC.
QByteArray ExceptionReply(const Frame& request, int code);

} // namespace telvo::rig
