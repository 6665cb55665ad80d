#include "platform/messages/pump.h"

#include "platform/core/clock.h"
#include "platform/messages/detail/window_queue.h"

#include <QCoreApplication>
#include <QTimer>

namespace telvo {
namespace {

using namespace messages;

// Qt 6.4's generic GLib dispatcher (Wayland, off-screen) drops its source of window events for good once a
// round finds only held input, and the program never sees a key or repaints again. Qt's own dispatcher is sound.
[[maybe_unused]] const bool GlibIsOff = !QCoreApplication::instance() && qputenv("QT_NO_GLIB", "1");

/// Qt's dispatcher without GLib wakes for a queued call, but runs it only at the start of its next round and
/// then sleeps. Run here, what the call changes is seen before the pump sleeps again.
void ProcessEvents(QEventLoop::ProcessEventsFlags flags)
{
    QCoreApplication::processEvents(flags);
    QCoreApplication::sendPostedEvents();
}

class TPump {
public:
    explicit TPump(const PumpOptions& options)
        : FFilter{.posted = options.ranges},
          FFlags(options.input == OperatorInput::Held ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents)
    {
    }

    void HandlePending()
    {
        FQueue->Deliver(FFilter);
        if (FQueue->IsJoined())
            ProcessEvents(FFlags);
    }

    /// Sleeps until something happens or `deadline` has passed, and handles it.
    void HandleNext(Instant deadline)
    {
        if (!FQueue->IsJoined()) {
            FQueue->Signal().Block(deadline);
            FQueue->Deliver(FFilter);
            return;
        }
        QTimer alarm;
        alarm.setTimerType(Qt::PreciseTimer);
        alarm.setSingleShot(true);
        if (deadline != Never)
            alarm.start(Clock::BlockingTime(deadline));
        ProcessEvents(FFlags | QEventLoop::WaitForMoreEvents);
    }

private:
    const std::shared_ptr<TWindowQueue> FQueue = TWindowQueue::Current();
    const MessageFilter FFilter;
    const QEventLoop::ProcessEventsFlags FFlags;
    const TWindowQueue::TRestriction FRestriction{*FQueue, FFilter};
};

} // namespace

void PumpPending(const PumpOptions& options)
{
    TPump(options).HandlePending();
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout, const PumpOptions& options)
{
    if (condition())
        return true;
    TPump pump(options);
    const Instant deadline = Clock::After(timeout);
    pump.HandlePending();
    while (!condition()) {
        if (Clock::HasPassed(deadline))
            return false;
        pump.HandleNext(std::min(deadline, Clock::After(options.recheckEvery)));
    }
    return true;
}

void PumpDuring(std::chrono::milliseconds duration, const PumpOptions& options)
{
    PumpUntil([] { return false; }, duration, options);
}

} // namespace telvo
