#pragma once

#include "manager/base/core/named_events.h"
#include "manager/link/registers/unit_entry.h"
#include "platform/core/clock.h"
#include "platform/messages/message_queue.h"

#include <atomic>
#include <thread>
#include <vector>

namespace telvo::manager {

/// The record of TM_ADD_POLL and WM_POLL_ADDED and, without the interval, of TM_REMOVE_POLL and WM_POLL_REMOVED.
struct PollRecord {
    POnlineUnit unit;
    int registerIndex = 0;
    std::chrono::milliseconds interval{0};
};

/// The thread that has registers read at intervals. Those who ask for the same register share one poll, at the
/// interval that the first of them gave. Every method is safe from any thread.
class TPollingControl {
public:
    /// Ends the thread, which sets `NamedEvents::ThreadDone`.
    ~TPollingControl();

    /// The window that gets WM_POLL_ADDED and WM_POLL_REMOVED.
    void SetListWindow(WindowHandle window) { FListWindow = window; }
    /// Starts the thread, once.
    void Start();

    /// TM_REMOVE_UNIT_POLLS with the unit's id in lParam, TM_CLEAR_POLLS or TM_TERMINATE.
    void Post(Message message) { FMessages.Post(std::move(message)); }
    void RequestAddPoll(const POnlineUnit& unit, int registerIndex, std::chrono::milliseconds interval);
    void RequestRemovePoll(const POnlineUnit& unit, int registerIndex);

private:
    struct TRegisterPoll : PollRecord {
        Instant due;
        /// Beyond the first.
        int references = 0;
    };

    void Request(MessageNumber number, const QString& action, const PollRecord& poll);
    void Execute();
    /// False once the thread is to end.
    bool PumpMessages();
    void Add(const PollRecord& record);
    void Remove(const PollRecord& record);
    void RemoveUnit(UnitId unit);
    void AnnounceRemoval(const PollRecord& poll) const;
    std::vector<TRegisterPoll>::iterator Find(const PollRecord& record);
    /// Gives the time until there may be more.
    std::chrono::milliseconds QueueDueReads();

    NamedEvents FEvents;
    TMessageQueue FMessages;
    std::atomic<WindowHandle> FListWindow = NoWindow;

    // The thread's own.
    bool FPollingOn = true;
    std::vector<TRegisterPoll> FPolls;

    std::thread FThread;
};

} // namespace telvo::manager
