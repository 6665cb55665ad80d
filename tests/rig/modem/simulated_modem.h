#pragma once

#include "tests/support/process.h"

#include <QStringList>

#include <chrono>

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
    /// Far ends for a modem in voice mode and in fax class 1.
    static constexpr auto Person = "person";
    static constexpr auto FaxMachine = "fax machine";

    explicit TSimulatedModem(int comNumber = 1);

    QString Path() const { return FPath; }

    /// Only the digits of a number count.
    void AddNumber(const QString& number, const QString& farEnd);
    /// What the next dials end in, one each: "BUSY", "NO CARRIER", "NO DIALTONE", "VOICE", "ERROR" or `NoAnswer`.
    void ScriptDials(const QStringList& outcomes);
    /// Rings until answered, or `rings` times. A caller without a far end never sends a carrier.
    void RingIn(const QString& farEnd, int rings = 0);
    void DropCarrier();
    /// Passes what the far end sends on in blocks, each `latency` after its first byte came, as modems do.
    void SetLatency(std::chrono::milliseconds latency);
    /// A mute modem is as good as switched off.
    void SetMute(bool mute);

    // The sounds that the program streams are counted from 1, through all calls.
    /// The person presses these keys in one burst as that sound begins.
    void PressKeysDuring(int sound, const QString& keys);
    /// The person presses these keys one after another, each reported on its own: the first as that sound begins, each
    /// next a tenth of a second later, after the sound's end too when it is shorter. Hanging up drops those to come.
    void PressKeysOneByOne(int sound, const QString& keys);
    /// That sound does not end until another, or 0, is named.
    void HoldSound(int sound);
    void RefuseStreaming();
    /// Unsigned 8-bit samples, 8000 to the second.
    QByteArrayList Sounds() const;

    /// The highest speed that the fax machine offers, and the highest that the line carries.
    void LimitFaxRates(int machine, int line);
    /// The fax machine's report of each call: "OK, 1 page, 9600 bit/s, 0 bad rows".
    QStringList FaxReports() const { return Logged("fax "); }
    /// The TIFF file of the last fax.
    QString FaxFile() const { return FLogPath + ".tif"; }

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
