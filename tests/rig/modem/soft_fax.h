#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <functional>

struct t31_state_s;
struct fax_state_s;

namespace telvo::rig {

/// One fax call: spandsp's class 1 soft modem, whose sound is wired to spandsp's fax machine.
class TSoftFax {
public:
    struct Setup {
        /// The TIFF file for what is received.
        QString file;
        /// The highest speed that the machine offers, and the highest that the line carries undamaged.
        int machineRate = 14400;
        int lineRate = 14400;
        std::function<void(const QByteArray&)> toProgram;
        std::function<void(const QString&)> log;
    };

    /// The number has been dialled, and the machine picks up.
    explicit TSoftFax(Setup setup);
    ~TSoftFax();

    void TakeFromProgram(const QByteArray& bytes);
    bool HasHungUp() const { return FHungUp; }

private:
    void StartModem();
    void StartMachine();
    void Say(const QByteArray& bytes);
    void Run();
    void Feed();

    const Setup FSetup;
    t31_state_s* FModem = nullptr;
    fax_state_s* FMachine = nullptr;
    QTimer FTimer;

    QByteArray FInput;
    int FRate = 0;
    bool FDialled = false;
    bool FClearToSend = true;
    bool FAwaitsProgram = false;
    bool FHungUp = false;
};

} // namespace telvo::rig
