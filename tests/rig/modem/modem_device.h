#pragma once

#include "platform/core/file_descriptor.h"
#include "tests/rig/line/pseudo_terminal.h"

#include <QFile>
#include <QMap>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace telvo::rig {

/// The inside of the program `simulated_modem`: hook, command state and telephone line. Tests use `TSimulatedModem`.
/// Another service class (voice, fax) adds its commands to `RunExtended`, and a `State` for each way of passing data.
class TModemDevice {
public:
    TModemDevice(int comNumber, const QString& logPath);

    QString Path() const { return FTerminal.Path(); }
    /// Carries out a line of the control channel, whose words are separated by tabs, and returns the answer.
    QString Control(const QStringList& words);

private:
    enum class State { Command, Calling, Online, OnlineCommand };
    /// The result code of a command; empty when that comes later.
    using Reply = QString;

    struct Profile {
        bool echo = true;
        bool quiet = false;
        bool hangsUpOnDtr = true;
        /// S0 is the ring to answer at, S7 the seconds to wait for a carrier.
        QMap<int, int> registers{{0, 0}, {7, 50}};
    };

    void ReadTerminal();
    void TakeCommandByte(char byte);
    void TakeData(const QByteArray& bytes);
    void Escape();
    void WatchDtr();

    Reply RunCommandLine(QString commands);
    Reply RunBasic(const QString& name, int value);
    Reply RunExtended(const QString& name, const QString& argument);
    Reply Dial(const QString& dialString);
    Reply Answer();
    void Ring();

    void GoOffHook(const QString& farEnd);
    void EndCalling();
    bool OpenFarEnd();
    void ReadFarEnd();
    void GoOnHook(const Reply& reply = {});
    void Say(const Reply& reply);
    void Log(const QString& line);

    TPseudoTerminal FTerminal{TPseudoTerminal::Wiring::WithSignals};
    QSocketNotifier FTerminalInput{FTerminal.Descriptor(), QSocketNotifier::Read};
    QFile FLog;
    Profile FProfile;
    State FState = State::Command;
    bool FMute = false;
    QByteArray FCommandLine;
    QByteArray FDataTail;
    bool FDtr = true;
    int FDtrDrops = 0;

    QMap<QString, QString> FPhoneBook;
    QStringList FScriptedDials;
    QString FCaller;
    int FRingsLeft = 0;
    int FRingsHeard = 0;

    QString FFarEndPath;
    TFileDescriptor FFarEnd;
    std::unique_ptr<QSocketNotifier> FFarEndInput;

    QTimer FDtrTimer;
    QTimer FCallTimer;
    QTimer FRingTimer;
    QTimer FEscapeTimer;
};

} // namespace telvo::rig
