#include "dialer/engine/watchdog.h"

#include "platform/core/clock.h"

namespace telvo::dialer {

TWatchDog::TWatchDog(const std::atomic<int>& progress)
{
    FThread = std::jthread([this, &progress, seen = progress.load(), check = Clock::After(Period)]() mutable {
        std::unique_lock lock(FMutex);
        for (; !Clock::WaitUntil(FWake, lock, check, [this] { return FEnding; }); check = Clock::After(Period)) {
            if (const int now = progress; std::exchange(seen, now) == now)
                emit Stalled();
        }
    });
}

TWatchDog::~TWatchDog()
{
    const std::scoped_lock lock(FMutex);
    FEnding = true;
    FWake.notify_one();
}

} // namespace telvo::dialer
