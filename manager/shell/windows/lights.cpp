#include "manager/shell/windows/lights.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"

namespace telvo::manager {

namespace {
constexpr std::chrono::milliseconds ErrorFlash{750};
} // namespace

TPortLight::TPortLight(int portIndex)
    : TLight(QString("lightComm%1").arg(portIndex + 1), QString("Comm %1").arg(portIndex + 1)),
      FPortIndex(portIndex),
      FTimer(ErrorFlash, [this] { BlinkTimerExpired(); })
{
}

void TPortLight::SetState(CommLight state)
{
    if (state == CommLight::Ringing) {
        FRinging = true;
        StartBlinkTimer(2 * Settings().ports.at(FPortIndex).dialTimeout);
    } else if (state == CommLight::Error) {
        FError = true;
        StartBlinkTimer(ErrorFlash);
    } else {
        FLasting = state;
    }
    Update();
}

void TPortLight::StartBlinkTimer(std::chrono::milliseconds interval)
{
    AddStatusMessage(10, QString("Starting blink timer for port %1").arg(FPortIndex + 1));
    FTimer.StartOnce(interval);
}

void TPortLight::BlinkTimerExpired()
{
    FTimer.Stop();
    FRinging = FError = false;
    Update();
}

void TPortLight::Update()
{
    if (FError)
        Light(lamp::Red, "Error on " + text() + ".");
    else if (FRinging)
        Light(lamp::Green, "Modem on " + text() + " is Ringing.");
    else if (FLasting == CommLight::InUse)
        Light(lamp::Blue, text() + " is in use.");
    else if (FLasting == CommLight::AutoAnswer)
        Light(lamp::Green, text() + " is in Auto Answer mode.");
    else
        Light(lamp::Off);
}

} // namespace telvo::manager
