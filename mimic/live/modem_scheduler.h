#pragma once

#include "mimic/live/telvo_unit.h"
#include "platform/core/timer.h"

#include <functional>
#include <vector>

namespace telvo::mimic {

/// Gives the modem units of a running screen their turns, one call at a time.
class TModemScheduler {
public:
    struct Actions {
        std::function<void(TTelvo&)> connect;
        /// May wait, and the scheduler may be stopped meanwhile.
        std::function<void(TTelvo&)> disconnect;
        /// Withdraws a connection that never came about.
        std::function<void(TTelvo&)> giveUp;
    };

    explicit TModemScheduler(Actions actions);

    /// The first unit connects at once. The units must outlive `Stop`.
    void Start(std::vector<TTelvo*> units);
    void Stop();

    /// Both go by the unit's name, and do nothing for one that is no modem unit of the run.
    void RequestModemConnect(const QString& unitName);
    void RequestModemDisconnect(const QString& unitName);

private:
    void ModemTimer();
    /// Whether it did something, which ends the tick.
    bool Serve(TTelvo& unit, bool hasTurn, std::chrono::milliseconds elapsed);
    void NextModemUnit();

    Actions FActions;
    std::vector<TTelvo*> FModemUnits;
    std::size_t FModemIndex = 0;
    std::optional<std::size_t> FRequestedModemIndex;
    Instant FPreviousTick;
    Timer FTimer;
};

} // namespace telvo::mimic
