#include "platform/messages/message_queue.h"

#include "platform/core/clock.h"

#include <algorithm>

namespace telvo {
namespace {

auto IsIn(MessageRange range)
{
    return [range](const Message& message) { return range.Contains(message.number); };
}

} // namespace

void TMessageQueue::Post(Message message)
{
    const std::scoped_lock lock(FMutex);
    FMessages.push_back(std::move(message));
    FSignal.Raise();
}

std::optional<Message> TMessageQueue::Take(MessageRange range)
{
    const std::scoped_lock lock(FMutex);
    const auto found = std::ranges::find_if(FMessages, IsIn(range));
    if (found == FMessages.end())
        return std::nullopt;
    Message message = std::move(*found);
    FMessages.erase(found);
    return message;
}

std::optional<Message> TMessageQueue::TakeWithin(std::chrono::milliseconds timeout, MessageRange range)
{
    Wait(timeout, range);
    return Take(range);
}

int TMessageQueue::Flush(MessageRange range)
{
    // Freed after the lock is released: a record's destructor may post.
    std::deque<Message> discarded;
    const std::scoped_lock lock(FMutex);
    for (Message& message : std::exchange(FMessages, {}))
        (range.Contains(message.number) ? discarded : FMessages).push_back(std::move(message));
    return static_cast<int>(discarded.size());
}

QueueWake TMessageQueue::Wait(std::chrono::milliseconds timeout, MessageRange range, int descriptor, short events)
{
    const Instant deadline = Clock::After(timeout);
    for (;;) {
        FSignal.Lower();
        const bool over = Holds(range) || Clock::HasPassed(deadline);
        const bool ready = FSignal.Block(over ? Clock::Now() : deadline, descriptor, events);
        if (over || ready)
            return {.message = Holds(range), .descriptor = ready};
    }
}

bool TMessageQueue::Holds(MessageRange range)
{
    const std::scoped_lock lock(FMutex);
    return std::ranges::any_of(FMessages, IsIn(range));
}

} // namespace telvo
