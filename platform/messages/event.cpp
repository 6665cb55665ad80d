#include "platform/messages/event.h"

#include "platform/messages/detail/window_queue.h"

#include <list>
#include <map>

namespace telvo {

using namespace messages;

class TEvent::TState {
public:
    /// One wait. `Set` releases it for good, so a `Reset` straight after cannot make it miss the event.
    class TWaiter {
    public:
        explicit TWaiter(std::shared_ptr<TState> state) : FState(std::move(state))
        {
            const std::scoped_lock lock(FState->FMutex);
            FState->FWaiters.push_back(this);
            FState->ReleaseWaiters();
        }
        ~TWaiter() { Finish(); }

        std::function<bool()> IsReleased() const
        {
            return [this] { return FReleased.load(); };
        }

        /// Ends the wait, and tells whether it was released, if only just after its time-out.
        bool Finish()
        {
            const std::scoped_lock lock(FState->FMutex);
            FState->FWaiters.remove(this);
            return FReleased;
        }

    private:
        friend TState;
        const std::shared_ptr<TState> FState;
        const std::shared_ptr<TWindowQueue> FQueue = TWindowQueue::Current();
        std::atomic<bool> FReleased = false;
    };

    explicit TState(EventReset reset) : FReset(reset) {}

    static std::shared_ptr<TState> Named(const QString& name, EventReset reset)
    {
        static std::mutex mutex;
        static auto& states = *new std::map<QString, std::weak_ptr<TState>>;
        const std::scoped_lock lock(mutex);
        auto state = states[name].lock();
        if (!state)
            states[name] = state = std::make_shared<TState>(reset);
        return state;
    }

    void Change(bool set)
    {
        const std::scoped_lock lock(FMutex);
        FSet = set;
        ReleaseWaiters();
    }

    bool IsSet()
    {
        const std::scoped_lock lock(FMutex);
        return FSet;
    }

private:
    void ReleaseWaiters()
    {
        while (FSet && !FWaiters.empty()) {
            FWaiters.front()->FReleased = true;
            FWaiters.front()->FQueue->Signal().Raise();
            FWaiters.pop_front();
            FSet = FReset == EventReset::Manual;
        }
    }

    const EventReset FReset;
    std::mutex FMutex;
    std::list<TWaiter*> FWaiters;
    bool FSet = false;
};

TEvent::TEvent(EventReset reset) : FState(std::make_shared<TState>(reset)) {}

TEvent::TEvent(const QString& name, EventReset reset) : FState(TState::Named(name, reset)) {}

void TEvent::Set()
{
    // A released thread may destroy this object before the call is over.
    std::shared_ptr(FState)->Change(true);
}

void TEvent::Reset()
{
    FState->Change(false);
}

bool TEvent::IsSet() const
{
    return FState->IsSet();
}

bool TEvent::Wait(std::chrono::milliseconds timeout)
{
    TState::TWaiter waiter(FState);
    TWindowQueue::Current()->Serve(waiter.IsReleased(), timeout, MessageFilter::Nothing());
    return waiter.Finish();
}

bool TEvent::WaitPumping(std::chrono::milliseconds timeout, const PumpOptions& options)
{
    TState::TWaiter waiter(FState);
    PumpUntil(waiter.IsReleased(), timeout, options);
    return waiter.Finish();
}

} // namespace telvo
