#include "manager/services/ctools/core/read_steps.h"

#include "manager/link/lines/lines.h"

#include <algorithm>
#include <utility>

namespace telvo::manager {
namespace {
constexpr std::chrono::milliseconds RecheckInterval{20};
} // namespace

TReadSteps::TReadSteps(std::shared_ptr<TOnlineUnit> unit)
    : FUnit(std::move(unit)), FTimer(RecheckInterval, [this] { std::exchange(FNext, nullptr)(); })
{
}

void TReadSteps::Pause(std::chrono::milliseconds duration, Step next)
{
    FNext = std::move(next);
    FTimer.StartOnce(duration);
}

void TReadSteps::Read(std::vector<int> indexes, Step next)
{
    FValues.clear();
    for (const int index : indexes)
        FUnit->Map()[index].QueueRead();
    const Instant deadline = Clock::After(PortBudget(FUnit->PortIndex()) * std::ssize(indexes));
    CheckReads(std::move(indexes), deadline, std::move(next));
}

void TReadSteps::CheckReads(std::vector<int> indexes, Instant deadline, Step next)
{
    Pause(RecheckInterval, [this, indexes = std::move(indexes), deadline, next = std::move(next)] {
        if (!IsOnline())
            return next();
        const TTelvoMap& map = FUnit->Map();
        if (std::ranges::any_of(indexes, [&](int index) { return map[index].ReadQueued(); }) &&
            !Clock::HasPassed(deadline))
            return CheckReads(indexes, deadline, next);
        for (const int index : indexes) {
            if (!map[index].Outstanding())
                FValues[index] = map[index].AsInteger();
        }
        next();
    });
}

std::optional<int> TReadSteps::Value(int index) const
{
    const auto found = FValues.find(index);
    return found == FValues.end() ? std::nullopt : std::optional(found->second);
}

void TReadSteps::Stop()
{
    FTimer.Stop();
    FNext = nullptr;
}

} // namespace telvo::manager
