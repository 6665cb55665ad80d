#pragma once

#include "manager/base/windows/light.h"
#include "platform/core/timer.h"

#include <chrono>

namespace telvo::manager {

enum class CommLight { Idle, InUse, AutoAnswer, Ringing, Error };

/// A port's light. Ringing and an error cover its lasting state for a while, and an error covers ringing.
class TPortLight : public TLight {
    Q_OBJECT

public:
    explicit TPortLight(int portIndex);

    void SetState(CommLight state);
    bool IsCovered() const { return FRinging || FError; }
    void BlinkTimerExpired();

private:
    void StartBlinkTimer(std::chrono::milliseconds interval);
    void Update();

    int FPortIndex;
    CommLight FLasting = CommLight::Idle;
    bool FRinging = false;
    bool FError = false;
    Timer FTimer;
};

} // namespace telvo::manager
