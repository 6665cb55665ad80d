#pragma once

#include "platform/core/timer.h"

#include <QObject>

#include <chrono>

namespace telvo::linkdial {

/// Counts the seconds since it was last armed. It needs no thread, since no transfer blocks the main one.
class TWatchDog : public QObject {
    Q_OBJECT

public:
    TWatchDog();

    /// Starts counting anew.
    void Arm(std::chrono::seconds limit);
    void Stop() { FBeat.Stop(); }

signals:
    void Counted(int seconds);
    /// Once for each arming.
    void Expired();

private:
    void Count();

    Timer FBeat;
    Instant FArmed;
    std::chrono::seconds FLimit{0};
};

} // namespace telvo::linkdial
