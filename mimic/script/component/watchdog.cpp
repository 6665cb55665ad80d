#include "mimic/script/component/watchdog.h"

namespace telvo::mimic {

TWatchdog::TWatchdog(script::TEngine& engine) : FThread([this, &engine] { Watch(engine); }) {}

TWatchdog::~TWatchdog()
{
    {
        const std::lock_guard lock(FMutex);
        FEnded = true;
    }
    FChanged.notify_one();
    FThread.join();
}

bool TWatchdog::SetBusy(bool busy)
{
    const std::lock_guard lock(FMutex);
    FChanged.notify_one();
    return std::exchange(FDeadline, busy ? Clock::After(Patience) : Never) != Never;
}

void TWatchdog::Watch(script::TEngine& engine)
{
    std::unique_lock lock(FMutex);
    while (!FEnded) {
        const Instant deadline = FDeadline;
        if (!Clock::WaitUntil(FChanged, lock, deadline, [&] { return FEnded || FDeadline != deadline; }))
            return engine.Abort();
    }
}

} // namespace telvo::mimic
