#pragma once

#include "platform/messages/detail/envelope.h"
#include "platform/messages/detail/wake_signal.h"

#include <QPointer>
#include <QSocketNotifier>

#include <deque>
#include <memory>
#include <mutex>

namespace telvo::messages {

/// The messages for the windows of one thread. Other threads only push, discard and raise the signal.
class TWindowQueue {
public:
    /// The calling thread's queue, joined to its Qt event dispatcher if it has one.
    static std::shared_ptr<TWindowQueue> Current();

    /// Takes the envelope, unless the thread has ended.
    bool Push(Envelope& envelope);
    int Discard(WindowHandle window, const MessageFilter& filter);

    /// Delivers what `filter` admits of the messages queued by now, so a flood cannot starve the caller.
    void Deliver(const MessageFilter& filter);

    /// Delivers messages, but no Qt events, until `done` holds (true) or `timeout` has passed.
    bool Serve(const std::function<bool()>& done, std::chrono::milliseconds timeout, const MessageFilter& filter);

    /// Raised for new messages, and by whatever else the thread waits for.
    TWakeSignal& Signal() { return FSignal; }

    /// Whether the thread has a Qt event dispatcher that watches this queue.
    bool IsJoined() const { return !FNotifier.isNull(); }

    /// While it lives, Qt's event loop delivers only what the filter admits. A loop that a handler starts
    /// meanwhile, as a modal dialog does, is not restricted.
    class TRestriction {
    public:
        TRestriction(TWindowQueue& queue, MessageFilter filter);
        ~TRestriction();
        TRestriction(const TRestriction&) = delete;
        TRestriction& operator=(const TRestriction&) = delete;

    private:
        friend TWindowQueue;
        TWindowQueue& FQueue;
        MessageFilter FFilter;
        int FLoopLevel;
        const TRestriction* FOuter;
    };

private:
    struct Entry {
        std::uint64_t serial;
        Envelope envelope;
    };

    static void EndOfThread(void* queue);
    void JoinEventLoop();
    MessageFilter EventLoopFilter() const;
    std::optional<Envelope> Take(const MessageFilter& filter, std::uint64_t before);
    void RaiseIfHolding(const MessageFilter& filter);

    std::mutex FMutex;
    std::deque<Entry> FEntries;
    std::uint64_t FNextSerial = 0;
    bool FClosed = false;
    TWakeSignal FSignal;

    QPointer<QSocketNotifier> FNotifier;
    const TRestriction* FRestriction = nullptr;
};

} // namespace telvo::messages
