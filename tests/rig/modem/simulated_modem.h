#pragma once

#include "tests/support/process.h"

#include <QStringList>

namespace telvo::rig {

/// A telephone modem in a process of its own, entered in telvo.ini as COM `comNumber`. Name `simulated_modem` under
/// RUNS. It sees DTR fall without the line shim too, but only the shim makes sure of a short drop.
///
/// A far end is the path of a pseudo-terminal: a simulated unit's, or a `TPseudoTerminal`'s, whose `Dtr()` falls when
/// the call ends.
class TSimulatedModem {
public:
    /// As a scripted outcome: the call rings until it is given up, as does any number that is not in the phone book.
    static constexpr auto NoAnswer = "NO ANSWER";

    explicit TSimulatedModem(int comNumber = 1);

    QString Path() const { return FPath; }

    /// Only the digits of a number count.
    void AddNumber(const QString& number, const QString& farEnd);
    /// What the next dials end in, one each: "BUSY", "NO CARRIER", "NO DIALTONE", "VOICE", "ERROR" or `NoAnswer`.
    void ScriptDials(const QStringList& outcomes);
    /// Rings until answered, or `rings` times. A caller without a far end never sends a carrier.
    void RingIn(const QString& farEnd, int rings = 0);
    void DropCarrier();
    /// A mute modem is as good as switched off.
    void SetMute(bool mute);

    bool IsOffHook();
    bool IsConnected();
    int BaudRate();

    /// "> ATZ", "< OK", "dial 5551234", "off hook", "aborted", "escaped", "DTR dropped", "on hook".
    QStringList Log() const;
    /// The command lines received, and the numbers dialled.
    QStringList Commands() const { return Logged("> "); }
    QStringList Dialled() const { return Logged("dial "); }

    /// Kill it to pull the plug.
    test::TProcess& Process() { return FProcess; }

private:
    QString Ask(const QStringList& words);
    QStringList Logged(const QString& prefix) const;

    QString FLogPath;
    test::TProcess FProcess;
    QString FPath;
};

} // namespace telvo::rig
