#include "platform/core/timer.h"

#include <QPointer>
#include <QScopeGuard>

namespace telvo {

Timer::Timer(std::chrono::milliseconds interval, std::function<void()> handler, QObject* parent)
    : QObject(parent), FInterval(interval)
{
    connect(this, &Timer::Fired, this, std::move(handler));
}

void Timer::SingleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> handler)
{
    auto* timer = new Timer(delay, std::move(handler), context);
    connect(timer, &Timer::Fired, timer, &QObject::deleteLater);
    timer->StartOnce(delay);
}

void Timer::Start()
{
    Start(FInterval);
}

void Timer::Start(std::chrono::milliseconds interval)
{
    FOnce = false;
    FInterval = interval;
    FDue = Clock::After(interval);
    Arm();
}

void Timer::StartOnce(std::chrono::milliseconds delay)
{
    Start(delay);
    FOnce = true;
}

void Timer::Stop()
{
    FDue = Never;
    Arm();
}

void Timer::SetActive(bool active)
{
    if (!active)
        Stop();
    else if (!IsActive())
        Start();
}

void Timer::SetInterval(std::chrono::milliseconds interval)
{
    FInterval = interval;
    if (IsActive()) {
        FDue = Clock::After(interval);
        Arm();
    }
}

void Timer::timerEvent(QTimerEvent* /*event*/)
{
    if (Clock::HasPassed(FDue))
        Fire();
    else
        Arm();
}

void Timer::Arm()
{
    // Qt never re-enters a timer's event, but each start makes a new timer, which it will deliver.
    if (IsActive() && (FReentrant || FRunningHandlers == 0))
        FWakeUp.start(static_cast<int>(Clock::BlockingTime(FDue).count()), Qt::PreciseTimer, this);
    else
        FWakeUp.stop();
}

void Timer::Fire()
{
    if (FOnce)
        FDue = Never;
    else if (Clock::Since(FDue) < FInterval)
        FDue += FInterval;
    else
        FDue = Clock::After(FInterval);

    ++FRunningHandlers;
    Arm();
    const auto finish = qScopeGuard([self = QPointer(this)] {
        if (self) {
            --self->FRunningHandlers;
            self->Arm();
        }
    });
    emit Fired();
}

} // namespace telvo
