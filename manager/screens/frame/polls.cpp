#include "manager/screens/frame/polls.h"

#include "manager/link/session/open_units.h"

#include <utility>

namespace telvo::manager {

TPolls::TPolls(const TOnlineUnit& unit) : FUnit(unit.Entry()), FPolling(unit.Owner().Lines().Polling()) {}

void TPolls::Add(int index, std::chrono::milliseconds period)
{
    if (index == reg::None)
        return;
    FPolls.emplace(index, period);
    if (FActive)
        FPolling.RequestAddPoll(FUnit, index, period);
}

void TPolls::Remove(int index)
{
    const auto found = FPolls.find(index);
    if (found == FPolls.end())
        return;
    FPolls.erase(found);
    if (FActive)
        FPolling.RequestRemovePoll(FUnit, index);
}

void TPolls::SetActive(bool active)
{
    if (std::exchange(FActive, active) == active)
        return;
    for (const auto& [index, period] : FPolls) {
        if (active)
            FPolling.RequestAddPoll(FUnit, index, period);
        else
            FPolling.RequestRemovePoll(FUnit, index);
    }
}

} // namespace telvo::manager
