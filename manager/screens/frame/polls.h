#pragma once

#include "manager/link/session/online_unit.h"

#include <chrono>
#include <map>

namespace telvo::manager {

class TPollingControl;

/// The polls of one window. It removes exactly what it has added, so other windows keep theirs.
class TPolls {
public:
    explicit TPolls(const TOnlineUnit& unit);

    /// Does nothing for `reg::None`.
    void Add(int index, std::chrono::milliseconds period);
    /// Undoes one `Add` of the register, if there was one.
    void Remove(int index);
    /// While inactive, as it starts, polls are only noted.
    void SetActive(bool active);

private:
    const POnlineUnit FUnit;
    TPollingControl& FPolling;
    std::multimap<int, std::chrono::milliseconds> FPolls;
    bool FActive = false;
};

} // namespace telvo::manager
