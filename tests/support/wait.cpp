#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

namespace telvo::test {
namespace {

constexpr std::chrono::milliseconds PollInterval{2};

std::atomic<bool (*)()> giveWayHook = nullptr;

void AwaitEvent()
{
    if (!QThread::currentThread()->eventDispatcher()) {
        std::this_thread::sleep_for(PollInterval);
        return;
    }
    QTimer wakeUp;
    wakeUp.start(PollInterval);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        if (const auto giveWay = giveWayHook.load(); giveWay && giveWay())
            continue;
        AwaitEvent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void SetWaitGiveWay(bool (*giveWay)())
{
    giveWayHook = giveWay;
}

void PumpEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PumpFor(std::chrono::milliseconds duration)
{
    std::ignore = WaitFor([] { return false; }, duration);
}

} // namespace telvo::test
