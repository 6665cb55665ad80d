#include "mimic/live/modem_scheduler.h"

#include "mimic/model/host.h"
#include "platform/core/number_text.h"

namespace telvo::mimic {

using namespace std::chrono_literals;
using enum TUnitStatus;

namespace {

constexpr std::chrono::milliseconds TickInterval = 10s;
constexpr std::chrono::milliseconds AtOnce = 1ms;
constexpr std::chrono::milliseconds ShortestGap = 10s;
constexpr std::chrono::milliseconds ConnectTimeOut = 10min;

bool HasCallToEnd(const TTelvo& unit)
{
    return (unit.UnitStatus == usConnected || unit.UnitStatus == usWaitForConnect) && unit.OnCountdown > 0ms;
}

} // namespace

TModemScheduler::TModemScheduler(Actions actions)
    : FActions(std::move(actions)), FTimer(TickInterval, [this] { ModemTimer(); })
{
}

void TModemScheduler::Start(std::vector<TTelvo*> units)
{
    FModemUnits = std::move(units);
    std::ranges::sort(FModemUnits, {}, &TTelvo::ModemRank);
    FModemIndex = 0;
    FRequestedModemIndex.reset();
    FPreviousTick = Clock::Now();
    if (!FModemUnits.empty())
        FTimer.StartOnce(AtOnce);
}

void TModemScheduler::Stop()
{
    FTimer.Stop();
    FModemUnits.clear();
}

void TModemScheduler::ModemTimer()
{
    const std::chrono::milliseconds elapsed = Clock::Since(std::exchange(FPreviousTick, Clock::Now()));
    for (std::size_t index = 0; index < FModemUnits.size(); ++index) {
        if (Serve(*FModemUnits[index], index == FModemIndex, elapsed))
            break;
    }
    if (!FModemUnits.empty() && !FTimer.IsActive())
        FTimer.StartOnce(TickInterval);
}

bool TModemScheduler::Serve(TTelvo& unit, bool hasTurn, std::chrono::milliseconds elapsed)
{
    switch (unit.UnitStatus) {
    case usDisconnected:
        if (unit.OffCountdown > 0ms)
            unit.OffCountdown -= elapsed;
        if (!hasTurn || unit.OffCountdown > 0ms)
            return false;
        unit.OnCountdown = unit.ConnectOnTime();
        unit.WaitCountdown = ConnectTimeOut;
        FActions.connect(unit);
        return true;
    case usConnected:
        if ((unit.OnCountdown -= elapsed) > 0ms)
            return false;
        FActions.disconnect(unit);
        break;
    case usAbort:
        if (!hasTurn)
            return false;
        FActions.disconnect(unit);
        break;
    case usWaitForConnect:
        if ((unit.WaitCountdown -= elapsed) > 0ms)
            return false;
        unit.UnitStatus = usDisconnected;
        FActions.giveUp(unit);
        Host().SetStatusText(FormatText("<%s> timed out waiting for connect", unit.Description()));
        break;
    case usWaitForDisconnect:
        return false;
    }
    NextModemUnit();
    return true;
}

void TModemScheduler::NextModemUnit()
{
    if (FModemUnits.empty())
        return;
    std::chrono::milliseconds gap = ShortestGap;
    if (FRequestedModemIndex) {
        FModemIndex = *std::exchange(FRequestedModemIndex, std::nullopt);
    } else {
        gap = std::max<std::chrono::milliseconds>(gap, FModemUnits[FModemIndex]->ConnectOffTime());
        FModemIndex = (FModemIndex + 1) % FModemUnits.size();
    }
    FModemUnits[FModemIndex]->OffCountdown = gap;
}

void TModemScheduler::RequestModemConnect(const QString& unitName)
{
    const std::size_t requested = std::ranges::find(FModemUnits, unitName, &TTelvo::Description) - FModemUnits.begin();
    if (requested == FModemUnits.size())
        return;
    TTelvo& current = *FModemUnits[FModemIndex];
    if (current.UnitStatus == usDisconnected) {
        current.OffCountdown = -1ms;
        FModemIndex = requested;
    } else if (requested != FModemIndex && HasCallToEnd(current)) {
        current.OnCountdown = AtOnce;
        FRequestedModemIndex = requested;
    }
    FTimer.StartOnce(AtOnce);
}

void TModemScheduler::RequestModemDisconnect(const QString& unitName)
{
    for (TTelvo* unit : FModemUnits) {
        if (unit->Description() == unitName && HasCallToEnd(*unit)) {
            unit->OnCountdown = AtOnce;
            FTimer.StartOnce(AtOnce);
            return;
        }
    }
}

} // namespace telvo::mimic
