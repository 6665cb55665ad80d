#pragma once

#include "platform/core/file_descriptor.h"
#include "platform/serial/serial_line.h"

#include <QFile>
#include <QMap>

#include <chrono>

namespace telvo::rig {

struct SharedWires;

/// The far end of a serial line. The program under test opens `Path()`, as often as it likes.
/// Failures throw an `Exception`.
class TPseudoTerminal {
public:
    enum class Wiring {
        DataOnly,
        /// Adds control signals and line errors, for a program that has this process's `TELVO_HOME` and runs
        /// with `LineShimEnvironment()`, or links `line_shim`. CTS and DSR start on.
        WithSignals
    };

    explicit TPseudoTerminal(Wiring wiring = Wiring::DataOnly);
    ~TPseudoTerminal();

    QString Path() const { return FPath; }
    /// Names this terminal as COM `comNumber` in telvo.ini.
    void InstallAs(int comNumber) const;
    /// Readable while the program's bytes wait.
    int Descriptor() const { return FMaster.Get(); }

    /// Reads until `count` bytes have come or the time is up.
    QByteArray Read(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    QByteArray ReadAvailable();
    /// As on a wire, what does not fit the receiver's buffer is lost. Says how many bytes fitted.
    qsizetype Write(QByteArrayView bytes);

    /// What the program has set. A baud rate of 0 is a hang-up; data bits and parity need the shim.
    LineSettings Settings() const;
    /// Without the shim: whether the speed is other than 0.
    bool Dtr() const;

    // These need `Wiring::WithSignals`.
    bool Rts() const;
    int DtrDrops() const;
    int RtsRises() const;
    void SetSignal(bool LineSignals::*signal, bool on);
    void InjectError(LineError error);

private:
    void CreateWires();
    SharedWires& Wires() const;
    bool Output(int bit) const;

    TFileDescriptor FMaster;
    /// Kept open, or the master would read as hung up whenever the program has the line closed.
    TFileDescriptor FSlave;
    QString FPath;
    QFile FWiresFile;
    SharedWires* FWires = nullptr;
};

/// The variables that preload the shim into a child process.
QMap<QString, QString> LineShimEnvironment();

} // namespace telvo::rig
