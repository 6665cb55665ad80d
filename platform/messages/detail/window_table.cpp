#include "platform/messages/detail/window_table.h"

#include "platform/core/result.h"
#include "platform/messages/detail/exchange.h"

namespace telvo::messages {

TWindowTable& TWindowTable::Instance()
{
    // Never freed: threads and static destructors may post while the process ends.
    static auto* const table = new TWindowTable;
    return *table;
}

WindowHandle TWindowTable::Add(std::function<MessageParam(const Message&)> handler)
{
    auto window = std::make_shared<const Window>(Window{std::move(handler), TWindowQueue::Current()});
    const std::scoped_lock lock(FMutex);
    if (FWindows.size() > std::numeric_limits<decltype(FLastSerial)>::max())
        throw Exception("Too many message windows");
    if (FWindows.empty())
        FEndpoint = TExchange::Instance().Listen();
    for (;;) {
        const WindowHandle handle = HandleOf(FEndpoint, ++FLastSerial);
        if (FWindows.try_emplace(handle, window).second)
            return handle;
    }
}

void TWindowTable::Remove(WindowHandle handle)
{
    std::unique_lock lock(FMutex);
    const auto removed = FWindows.extract(handle);
    if (FWindows.empty())
        TExchange::Instance().StopListening();
    lock.unlock();
    removed.mapped()->queue->Discard(handle, {});
}

bool TWindowTable::IsLocal(WindowHandle handle)
{
    const std::scoped_lock lock(FMutex);
    return !FWindows.empty() && EndpointOf(handle) == FEndpoint;
}

std::shared_ptr<const TWindowTable::Window> TWindowTable::Find(WindowHandle handle)
{
    const std::scoped_lock lock(FMutex);
    const auto found = FWindows.find(handle);
    return found == FWindows.end() ? nullptr : found->second;
}

bool TWindowTable::Enqueue(Envelope envelope)
{
    // Pushed under the lock, so that nothing slips in after `Remove` has emptied the queue.
    const std::scoped_lock lock(FMutex);
    const auto found = FWindows.find(envelope.window);
    return found != FWindows.end() && found->second->queue->Push(envelope);
}

void TWindowTable::Dispatch(Envelope& envelope)
{
    const auto window = Find(envelope.window);
    if (!window)
        return;
    try {
        envelope.reply.Answer(window->handler(envelope.message));
    } catch (const std::exception& exception) {
        // The sender must not wait while the operator reads about the failure.
        envelope.reply.Answer(std::nullopt);
        ReportFailure(MessageOf(exception));
    }
}

void TWindowTable::SetFailureHandler(std::function<void(const QString&)> handler)
{
    const std::scoped_lock lock(FMutex);
    FFailureHandler.swap(handler);
}

void TWindowTable::ReportFailure(const QString& text)
{
    std::unique_lock lock(FMutex);
    const auto handler = FFailureHandler;
    lock.unlock();
    if (handler)
        handler(text);
    else
        qWarning("A message handler failed: %s", qUtf8Printable(text));
}

} // namespace telvo::messages
