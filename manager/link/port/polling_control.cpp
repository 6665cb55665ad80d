#include "manager/link/port/polling_control.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/core/status_log.h"
#include "platform/messages/message_window.h"

#include <algorithm>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

/// No register is polled more often.
constexpr auto Tick = 50ms;
constexpr int PollLogLevel = 7;

} // namespace

TPollingControl::~TPollingControl()
{
    Post({TM_TERMINATE});
    if (FThread.joinable())
        FThread.join();
}

void TPollingControl::Start()
{
    FThread = std::thread(&TPollingControl::Execute, this);
}

void TPollingControl::RequestAddPoll(const POnlineUnit& unit, int registerIndex, std::chrono::milliseconds interval)
{
    Request(TM_ADD_POLL, "Added poll for", {unit, registerIndex, interval});
}

void TPollingControl::RequestRemovePoll(const POnlineUnit& unit, int registerIndex)
{
    Request(TM_REMOVE_POLL, "Removing poll for", {unit, registerIndex});
}

void TPollingControl::Request(MessageNumber number, const QString& action, const PollRecord& poll)
{
    if (!poll.unit || !TTelvoMap::HasRegister(poll.registerIndex))
        return;
    if (IsLogged(PollLogLevel)) {
        const QString& name = poll.unit->Map()[poll.registerIndex].Name();
        AddStatusMessage(PollLogLevel, QString("'%1': %2 %3").arg(poll.unit->Name(), action, name));
    }
    Post({.number = number, .record = poll});
}

void TPollingControl::Execute()
{
    while (PumpMessages())
        FMessages.Wait(FPollingOn ? QueueDueReads() : Forever);
    FPolls.clear();
    FEvents.ThreadDone.Set();
}

bool TPollingControl::PumpMessages()
{
    for (;;) {
        // The shutdown does not wait behind a backlog.
        std::optional<Message> message = FMessages.Take(MessageRange::Only(TM_CLEAR_POLLS));
        if (!message)
            message = FMessages.Take();
        if (!message || message->number == TM_TERMINATE)
            return !message;

        const auto* record = message->Record<PollRecord>();
        if (message->number == TM_ADD_POLL && record) {
            Add(*record);
        } else if (message->number == TM_REMOVE_POLL && record) {
            Remove(*record);
        } else if (message->number == TM_REMOVE_UNIT_POLLS) {
            RemoveUnit(static_cast<UnitId>(message->lParam));
            FEvents.UnitPollsRemoved.Set();
        } else if (message->number == TM_CLEAR_POLLS) {
            FPollingOn = false;
            FPolls.clear();
            FEvents.UnitPollsRemoved.Set();
        }
    }
}

void TPollingControl::Add(const PollRecord& record)
{
    if (const auto poll = Find(record); poll != FPolls.end()) {
        ++poll->references;
        return;
    }
    FPolls.push_back({record, Clock::Now()});
    PostTo(FListWindow, {.number = WM_POLL_ADDED, .record = record});
}

void TPollingControl::Remove(const PollRecord& record)
{
    const auto poll = Find(record);
    if (poll == FPolls.end() || poll->references-- > 0)
        return;
    AnnounceRemoval(*poll);
    FPolls.erase(poll);
}

void TPollingControl::RemoveUnit(UnitId unit)
{
    const auto isOfUnit = [unit](const TRegisterPoll& poll) { return poll.unit->Id() == unit; };
    for (auto poll = FPolls.rbegin(); poll != FPolls.rend(); ++poll) {
        if (isOfUnit(*poll))
            AnnounceRemoval(*poll);
    }
    std::erase_if(FPolls, isOfUnit);
}

void TPollingControl::AnnounceRemoval(const PollRecord& poll) const
{
    PostTo(FListWindow, {.number = WM_POLL_REMOVED, .record = PollRecord{poll.unit, poll.registerIndex}});
}

std::vector<TPollingControl::TRegisterPoll>::iterator TPollingControl::Find(const PollRecord& record)
{
    return std::ranges::find_if(FPolls, [&](const TRegisterPoll& poll) {
        return poll.unit == record.unit && poll.registerIndex == record.registerIndex;
    });
}

std::chrono::milliseconds TPollingControl::QueueDueReads()
{
    if (FPolls.empty())
        return Forever;
    const Instant now = Clock::Now();
    for (auto poll = FPolls.rbegin(); poll != FPolls.rend(); ++poll) {
        if (now < poll->due)
            continue;
        poll->due = now + std::max(poll->interval, Tick);
        if (poll->unit->State() == UnitState::Online)
            poll->unit->Map()[poll->registerIndex].QueueRead();
    }
    // Polls that fall due within one tick are served together, and so share a burst.
    const Instant next = std::max(std::ranges::min_element(FPolls, {}, &TRegisterPoll::due)->due, now + Tick);
    return std::chrono::ceil<std::chrono::milliseconds>(next - Clock::Now());
}

} // namespace telvo::manager
