#include "manager/link/port/request_queues.h"

#include <algorithm>

namespace telvo::manager {

bool TRequestQueues::AddRead(PRequest request, bool urgent)
{
    const std::scoped_lock lock(FMutex);
    if (request->background) {
        ListOf(Queue::Background).push_back(std::move(request));
        return false;
    }
    const auto replaced = std::erase_if(ListOf(Queue::Background),
                                        [&](const PRequest& queued) { return queued->HasSameRegister(*request); });
    List& normal = ListOf(Queue::Normal);
    normal.insert(urgent ? normal.begin() : normal.end(), std::move(request));
    return replaced > 0;
}

bool TRequestQueues::AddWrite(PRequest request, bool replaceRead)
{
    const std::scoped_lock lock(FMutex);
    bool replacedRead = false;
    // An older write always goes: it would be sent after this one, and undo it.
    std::erase_if(ListOf(Queue::Normal), [&](const PRequest& queued) {
        const bool goes = queued->HasSameRegister(*request) && (replaceRead || queued->IsWrite());
        replacedRead |= goes && queued->IsRead();
        return goes;
    });
    std::erase_if(FGathered, [&](const PRequest& queued) { return queued->HasSameRegister(*request); });
    request->serial = ++FWrites;
    // One in flight stays, and keeps its tries: this one waits behind it (see `MoveToTail`), so that an answer to it
    // that comes late is still taken for its own, and a command that it carries is not lost.
    if (FGatherer == std::this_thread::get_id())
        FGathered.push_back(std::move(request));
    else
        ListOf(Queue::Normal).push_front(std::move(request));
    return replacedRead;
}

void TRequestQueues::GatherWrites()
{
    const std::scoped_lock lock(FMutex);
    FGatherer = std::this_thread::get_id();
}

void TRequestQueues::AddGatheredWrites()
{
    const std::scoped_lock lock(FMutex);
    List& normal = ListOf(Queue::Normal);
    normal.insert(normal.begin(), FGathered.begin(), FGathered.end());
    FGathered.clear();
    FGatherer.reset();
}

void TRequestQueues::AddFileRequest(PRequest request)
{
    const std::scoped_lock lock(FMutex);
    ListOf(Queue::HighPriority).push_back(std::move(request));
}

PRequest TRequestQueues::Next() const
{
    const std::scoped_lock lock(FMutex);
    const auto list = std::ranges::find_if_not(FLists, &List::empty);
    return list == FLists.end() ? nullptr : list->front();
}

std::vector<PRequest> TRequestQueues::StartBurst(int burstRate)
{
    const std::scoped_lock lock(FMutex);
    List& inFlight = ListOf(Queue::InFlight);
    if (!inFlight.empty())
        return {inFlight.front()};

    for (qsizetype size = 0; size <= std::max(burstRate, 0);) {
        const auto list = std::find_if_not(FLists.begin() + 1, FLists.end(), std::mem_fn(&List::empty));
        if (list == FLists.end())
            break;
        const PRequest head = list->front();
        if (!inFlight.empty() && modbus::SlaveOf(head->frame) != modbus::SlaveOf(inFlight.front()->frame))
            break;
        list->pop_front();
        inFlight.push_back(head);
        size += head->frame.size();
        if (head->IsFileRequest())
            break;
    }
    return {inFlight.begin(), inFlight.end()};
}

bool TRequestQueues::Remove(const PRequest& request)
{
    const std::scoped_lock lock(FMutex);
    return Extract(request) != nullptr;
}

void TRequestQueues::MoveToTail(const PRequest& request)
{
    const std::scoped_lock lock(FMutex);
    List* list = Extract(request);
    // In flight it would be all that full duplex sends; the burst took it from the head of the normal queue.
    if (list == &ListOf(Queue::InFlight))
        list = &ListOf(Queue::Normal);
    if (!list)
        return;
    if (!request->IsWrite()) {
        list->push_back(request);
        return;
    }
    // Its register's other writes go with it, in the order they were made, or the unit would end with an older value:
    // the first to be spent is the oldest, but a newer one behind it may be spent next.
    List writes{request};
    for (List* from : {&ListOf(Queue::InFlight), &ListOf(Queue::Normal)}) {
        std::erase_if(*from, [&](const PRequest& queued) {
            const bool goes = queued->IsWrite() && queued->HasSameRegister(*request);
            if (goes)
                writes.push_back(queued);
            return goes;
        });
    }
    std::ranges::sort(writes, {}, &TModbusRequest::serial);
    list->insert(list->end(), writes.begin(), writes.end());
}

bool TRequestQueues::Holds(const PRequest& request) const
{
    const std::scoped_lock lock(FMutex);
    return std::ranges::any_of(FLists,
                               [&](const List& list) { return std::ranges::find(list, request) != list.end(); });
}

std::vector<PRequest> TRequestQueues::RemoveIf(Queue queue, const std::function<bool(const TModbusRequest&)>& chosen)
{
    const std::scoped_lock lock(FMutex);
    std::vector<PRequest> removed;
    const auto remove = [&](const PRequest& request) {
        if (!chosen(*request))
            return false;
        removed.push_back(request);
        return true;
    };
    std::erase_if(ListOf(queue), remove);
    if (queue == Queue::Normal)
        std::erase_if(FGathered, remove);
    return removed;
}

int TRequestQueues::Count(Queue queue) const
{
    const std::scoped_lock lock(FMutex);
    return static_cast<int>(FLists[static_cast<std::size_t>(queue)].size());
}

TRequestQueues::List* TRequestQueues::Extract(const PRequest& request)
{
    for (List& list : FLists) {
        if (const auto found = std::ranges::find(list, request); found != list.end()) {
            list.erase(found);
            return &list;
        }
    }
    return nullptr;
}

} // namespace telvo::manager
