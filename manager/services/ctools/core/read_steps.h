#pragma once

#include "manager/link/session/online_unit.h"
#include "platform/core/timer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace telvo::manager {

/// Pauses and register reads, one at a time, each naming the step that follows it. A compilation or a test run can take
/// minutes, and a wait that pumped for so long would hold up every wait beneath it.
class TReadSteps {
public:
    using Step = std::function<void()>;

    explicit TReadSteps(std::shared_ptr<TOnlineUnit> unit);

    TOnlineUnit& Unit() const { return *FUnit; }
    bool IsOnline() const { return FUnit->State() == UnitState::Online; }

    void Pause(std::chrono::milliseconds duration, Step next);
    /// Goes on when each read was answered, refused or given up.
    void Read(std::vector<int> indexes, Step next);
    /// What the last `Read` brought. Nothing when it failed, whatever the register still holds.
    std::optional<int> Value(int index) const;
    void Stop();

private:
    void CheckReads(std::vector<int> indexes, Instant deadline, Step next);

    const std::shared_ptr<TOnlineUnit> FUnit;
    std::map<int, int> FValues;
    Step FNext;
    Timer FTimer;
};

} // namespace telvo::manager
