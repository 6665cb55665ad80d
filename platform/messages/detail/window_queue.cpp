#include "platform/messages/detail/window_queue.h"

#include "platform/core/clock.h"
#include "platform/messages/detail/window_table.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <pthread.h>

namespace telvo::messages {
namespace {

std::atomic<bool> applicationStarted = false;

/// Windows may be older than the application object.
void JoinApplication()
{
    applicationStarted = true;
    TWindowQueue::Current();
}

/// Asking Qt before the application exists would make it take the asking thread for the main one.
QAbstractEventDispatcher* ThreadDispatcher()
{
    return applicationStarted ? QAbstractEventDispatcher::instance() : nullptr;
}

int LoopLevel()
{
    return applicationStarted ? QThread::currentThread()->loopLevel() : 0;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(JoinApplication)

std::shared_ptr<TWindowQueue> TWindowQueue::Current()
{
    // Not thread_local: the main thread's queue must outlast static destructors, which may still send.
    static const pthread_key_t key = [] {
        pthread_key_t created{};
        ::pthread_key_create(&created, EndOfThread);
        return created;
    }();

    auto* queue = static_cast<std::shared_ptr<TWindowQueue>*>(::pthread_getspecific(key));
    if (!queue) {
        queue = new std::shared_ptr(std::make_shared<TWindowQueue>());
        ::pthread_setspecific(key, queue);
    }
    (*queue)->JoinEventLoop();
    return *queue;
}

void TWindowQueue::EndOfThread(void* queue)
{
    const std::unique_ptr<std::shared_ptr<TWindowQueue>> owner(static_cast<std::shared_ptr<TWindowQueue>*>(queue));
    TWindowQueue& self = **owner;
    delete self.FNotifier;

    std::deque<Entry> undelivered;
    const std::scoped_lock lock(self.FMutex);
    self.FClosed = true;
    undelivered.swap(self.FEntries);
}

void TWindowQueue::JoinEventLoop()
{
    QAbstractEventDispatcher* dispatcher = IsJoined() ? nullptr : ThreadDispatcher();
    if (!dispatcher)
        return;
    FNotifier = new QSocketNotifier(FSignal.Descriptor(), QSocketNotifier::Read, dispatcher);
    QObject::connect(FNotifier, &QSocketNotifier::activated, FNotifier, [this] { Deliver(EventLoopFilter()); });
    // A modal loop inside a selective pump must get the messages which that pump passed over.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, FNotifier,
                     [this] { RaiseIfHolding(EventLoopFilter()); });
}

MessageFilter TWindowQueue::EventLoopFilter() const
{
    return FRestriction && FRestriction->FLoopLevel == LoopLevel() ? FRestriction->FFilter : MessageFilter{};
}

bool TWindowQueue::Push(Envelope& envelope)
{
    const std::scoped_lock lock(FMutex);
    if (FClosed)
        return false;
    FEntries.push_back({FNextSerial++, std::move(envelope)});
    FSignal.Raise();
    return true;
}

int TWindowQueue::Discard(WindowHandle window, const MessageFilter& filter)
{
    // Freed after the lock is released: that answers senders, and a record's destructor may post.
    std::deque<Entry> discarded;
    const std::scoped_lock lock(FMutex);
    for (Entry& entry : std::exchange(FEntries, {})) {
        const bool unwanted = entry.envelope.window == window && filter.Admits(entry.envelope);
        (unwanted ? discarded : FEntries).push_back(std::move(entry));
    }
    return static_cast<int>(discarded.size());
}

void TWindowQueue::Deliver(const MessageFilter& filter)
{
    const std::uint64_t end = [this] {
        const std::scoped_lock lock(FMutex);
        return FNextSerial;
    }();
    // One at a time, with the signal still raised: a handler that pumps carries on with the next.
    while (std::optional<Envelope> envelope = Take(filter, end))
        TWindowTable::Instance().Dispatch(*envelope);
    FSignal.Lower();
    RaiseIfHolding(filter);
}

bool TWindowQueue::Serve(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                         const MessageFilter& filter)
{
    const TRestriction restriction(*this, filter);
    const Instant deadline = Clock::After(timeout);
    for (;;) {
        Deliver(filter);
        if (done())
            return true;
        if (Clock::HasPassed(deadline))
            return false;
        FSignal.Block(deadline);
    }
}

std::optional<Envelope> TWindowQueue::Take(const MessageFilter& filter, std::uint64_t before)
{
    const std::scoped_lock lock(FMutex);
    const auto found =
        std::ranges::find_if(FEntries, [&](const Entry& entry) { return filter.Admits(entry.envelope); });
    if (found == FEntries.end() || found->serial >= before)
        return std::nullopt;
    Envelope envelope = std::move(found->envelope);
    FEntries.erase(found);
    return envelope;
}

void TWindowQueue::RaiseIfHolding(const MessageFilter& filter)
{
    const std::scoped_lock lock(FMutex);
    if (std::ranges::any_of(FEntries, [&](const Entry& entry) { return filter.Admits(entry.envelope); }))
        FSignal.Raise();
}

TWindowQueue::TRestriction::TRestriction(TWindowQueue& queue, MessageFilter filter)
    : FQueue(queue),
      FFilter(std::move(filter)),
      FLoopLevel(LoopLevel()),
      FOuter(std::exchange(queue.FRestriction, this))
{
}

TWindowQueue::TRestriction::~TRestriction()
{
    FQueue.FRestriction = FOuter;
    // This wait may have passed over messages, or used up a wake that was meant for an outer one.
    FQueue.FSignal.Raise();
}

} // namespace telvo::messages
