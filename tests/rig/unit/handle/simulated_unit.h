#pragma once

#include "tests/rig/unit/handle/unit_handle.h"
#include "tests/rig/unit/model/fault.h"
#include "tests/rig/unit/model/frame.h"
#include "tests/rig/unit/model/mail_call.h"

#include <array>
#include <chrono>
#include <vector>

namespace telvo::rig {

struct UnitOptions {
    /// The line is entered in telvo.ini as this COM port, unless it is 0.
    int com = 1;
    /// `NewUnitAddress` gives a unit as it leaves the factory.
    int slave = 1;
    /// Adds control signals, as `TPseudoTerminal::Wiring::WithSignals` does.
    bool withSignals = false;
    /// A pump station at work, in place of a quiet unit.
    bool demo = false;
};

struct Radio {
    static constexpr std::chrono::milliseconds Never{-1};

    /// From RTS to CTS.
    std::chrono::milliseconds ctsDelay{0};
    /// The master hears what it sends.
    bool echo = false;
};

/// A `simulated_unit` process: a line, and the first unit on it.
///
///     rig::TSimulatedUnit unit({.com = 2});
///     unit.SetWord(0x0118, 600);
///     unit.Inject({.kind = rig::Fault::BadCrc, .function = 3});
///     unit.WaitForFrames(2, {.function = 3, .address = 0x0118});
class TSimulatedUnit : public TUnitHandle {
public:
    explicit TSimulatedUnit(const UnitOptions& options = {});

    /// The pseudo-terminal that the master opens.
    QString Path() const;
    /// The abstract Unix socket on which another process can give commands too.
    QString SocketName() const;
    /// Serves an existing device instead, such as the far end of a call, until that hangs up or `Detach`.
    void Attach(const QString& device);
    void Detach();
    /// `kill -9`: to the master, the device is gone.
    void Kill();

    /// Another unit on the same line.
    TUnitHandle AddUnit(int slave);

    /// Of several faults that strike one request, the first injected counts.
    void Inject(const Fault& fault);
    void ClearFaults();
    /// The requests that a fault struck since the start, by kind.
    std::array<int, FaultNames.size()> Struck() const;
    /// Ignores every request, or stops doing so.
    void SetSilent(bool silent = true);
    /// Takes as long as a wire at this speed would; 0 is as fast as it goes.
    void SetBaudRate(int baudRate);
    /// Hands the replies over in blocks, each `latency` after its first byte came, as a USB adapter does.
    void SetLatency(std::chrono::milliseconds latency);
    /// Bytes that nobody asked for.
    void Send(const QByteArray& bytes);
    /// Speaks as an e-mail caller from the next login prompt on, and no Modbus until its mails are handed over.
    void PrepareMailCall(const MailCall& call);

    // These need `withSignals`.
    /// From now on CTS follows RTS, replies wait until RTS falls, and DCD is on while they travel.
    void UseRadio(const Radio& radio = {});
    /// Another station's carrier holds DCD on.
    void SetChannelBusy(bool busy);
    int RtsRises() const;

    /// The requests seen since the start or `ClearFrames`, in order, whether answered or not.
    std::vector<Frame> Frames(const FrameFilter& filter = {}) const;
    int CountFrames(const FrameFilter& filter = {}) const;
    /// Serves events until there are at least `count`, and returns them all. Throws when they do not come.
    std::vector<Frame> WaitForFrames(int count, const FrameFilter& filter = {}) const;
    void ClearFrames();
    /// What the frames' times count from.
    std::chrono::steady_clock::time_point StartTime() const;
};

} // namespace telvo::rig
