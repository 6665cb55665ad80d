#pragma once

#include "mimic/script/host/engine.h"
#include "platform/core/clock.h"

#include <QScopeGuard>

#include <thread>

namespace telvo::mimic {

/// Aborts a script that keeps the main thread, and so every screen, to itself.
class TWatchdog {
public:
    static constexpr std::chrono::seconds Patience{30};

    explicit TWatchdog(script::TEngine& engine);
    ~TWatchdog();

    /// Runs `work`, which is the script's own or else a wait that serves the screens. Time counts anew at each change.
    template <typename Work>
    auto During(bool scriptIsBusy, Work work)
    {
        const auto restore = qScopeGuard([this, wasBusy = SetBusy(scriptIsBusy)] { SetBusy(wasBusy); });
        return work();
    }

private:
    bool SetBusy(bool busy);
    void Watch(script::TEngine& engine);

    std::mutex FMutex;
    std::condition_variable FChanged;
    Instant FDeadline = Never;
    bool FEnded = false;
    std::thread FThread;
};

} // namespace telvo::mimic
