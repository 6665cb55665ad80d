#pragma once

#include "manager/link/port/request.h"

#include <array>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace telvo::manager {

/// In the order in which they are served.
enum class Queue { InFlight, HighPriority, Normal, Background };

/// The waiting requests of one port, for any thread.
///
/// The lock is never held across a transaction or a call to a register. A request keeps its place while it is on
/// the line, and the port thread shares it, so others may remove it meanwhile.
class TRequestQueues {
public:
    /// Says whether it took the place of a background read of the same register.
    bool AddRead(PRequest request, bool urgent);
    /// Goes to the head, in place of an older write of the register and, if so asked, of its read.
    /// Says whether a read went.
    bool AddWrite(PRequest request, bool replaceRead);
    /// From now on, the writes that this thread adds wait aside, where neither `Next` nor `StartBurst` finds them.
    void GatherWrites();
    /// Puts the gathered writes at the head together, in the order they were added.
    void AddGatheredWrites();
    void AddFileRequest(PRequest request);

    /// The request that half duplex sends next, or null.
    PRequest Next() const;
    /// What full duplex sends next: the first request that is still in flight, alone; or else a new burst to one
    /// slave, which ends with a file request or once it is longer than `burstRate` bytes.
    std::vector<PRequest> StartBurst(int burstRate);

    /// False when it was no longer there.
    bool Remove(const PRequest& request);
    /// To the tail of its queue; from the in-flight list to that of the normal queue. The other writes of a write's
    /// register, in flight or queued, go there with it, all in the order they were added.
    void MoveToTail(const PRequest& request);
    bool Holds(const PRequest& request) const;
    std::vector<PRequest> RemoveIf(Queue queue, const std::function<bool(const TModbusRequest&)>& chosen);
    int Count(Queue queue) const;

private:
    using List = std::deque<PRequest>;

    List& ListOf(Queue queue) { return FLists[static_cast<std::size_t>(queue)]; }
    /// Removes the request, and gives the list that held it.
    List* Extract(const PRequest& request);

    mutable std::mutex FMutex;
    std::array<List, 4> FLists;
    /// The thread whose writes wait in `FGathered`, if any.
    std::optional<std::thread::id> FGatherer;
    /// Normal requests still, which a purge of that queue removes too.
    List FGathered;
    /// The serial of the last write added.
    std::uint64_t FWrites = 0;
};

} // namespace telvo::manager
