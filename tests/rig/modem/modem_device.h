#pragma once

#include "platform/core/file_descriptor.h"
#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/modem/soft_fax.h"

#include <QFile>
#include <QMap>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace telvo::rig {

/// The inside of the program `simulated_modem`: hook, command state and telephone line. Tests use `TSimulatedModem`.
class TModemDevice {
public:
    TModemDevice(int comNumber, const QString& logPath);

    QString Path() const { return FTerminal.Path(); }
    /// Carries out a line of the control channel, whose words are separated by tabs, and returns the answer.
    QString Control(const QStringList& words);

private:
    /// `Voice` takes commands while a person is on the line, and `Holding` puts off the end of a sound.
    enum class State { Command, Calling, Online, OnlineCommand, Voice, Playing, Holding, Fax };
    /// The result code of a command; empty when that comes later.
    using Reply = QString;

    struct Profile {
        bool echo = true;
        bool quiet = false;
        bool hangsUpOnDtr = true;
        int serviceClass = 0;
        bool speakerphone = false;
        bool hasSampleFormat = false;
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

    bool ControlVoiceAndFax(const QStringList& words);
    Reply RunVoice(const QString& command);
    Reply BeginSound();
    static QByteArray KeyReports(const QByteArray& keys);
    void PressNextKey();
    void TakeSoundByte(char byte);
    void EndSound();
    void BeginFax();
    void TakeFaxData(const QByteArray& bytes);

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

    /// What comes from the far end is passed on in blocks, each this long after its first byte came.
    std::chrono::milliseconds FLatency{0};
    QByteArray FFarEndBlock;
    QTimer FLatencyTimer;

    QString FFarEndPath;
    TFileDescriptor FFarEnd;
    std::unique_ptr<QSocketNotifier> FFarEndInput;

    bool FCanStream = true;
    bool FShielded = false;
    QByteArray FSound;
    int FSoundCount = 0;
    int FHeldSound = 0;
    /// By the number of the sound during which they are pressed.
    QMap<int, QByteArray> FKeys;
    QMap<int, QByteArray> FKeysOneByOne;
    /// Pressed one by one, and not yet: the next when `FKeyTimer` runs out.
    QByteArray FKeysToCome;
    TSoftFax::Setup FFaxSetup;
    std::unique_ptr<TSoftFax> FFax;

    QTimer FDtrTimer;
    QTimer FCallTimer;
    QTimer FRingTimer;
    QTimer FEscapeTimer;
    QTimer FKeyTimer;
};

} // namespace telvo::rig
