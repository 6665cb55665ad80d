#include "netdelivery/client/transfer/watchdog.h"

namespace telvo::linkdial {

TWatchDog::TWatchDog() : FBeat(std::chrono::seconds(1), [this] { Count(); }) {}

void TWatchDog::Arm(std::chrono::seconds limit)
{
    FArmed = Clock::Now();
    FLimit = limit;
    FBeat.SetActive(true);
}

void TWatchDog::Count()
{
    const auto count = std::chrono::duration_cast<std::chrono::seconds>(Clock::Since(FArmed));
    emit Counted(static_cast<int>(count.count()));
    if (count >= FLimit) {
        Stop();
        emit Expired();
    }
}

} // namespace telvo::linkdial
