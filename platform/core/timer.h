#pragma once

#include "platform/core/clock.h"

#include <QBasicTimer>
#include <QObject>

#include <chrono>
#include <functional>

namespace telvo {

/// A timer on `Clock`, served by its thread's event loop. Use it wherever `QTimer` comes to mind.
///
/// Ticks that were missed are not made up for. A handler may stop, restart or delete its timer. While a
/// handler waits and pumps messages the timer does not fire again, unless it is made re-entrant; a tick
/// that fell due meanwhile comes after the handler has returned.
class Timer : public QObject {
    Q_OBJECT

public:
    explicit Timer(QObject* parent = nullptr) : QObject(parent) {}
    /// A stopped timer with its interval and handler.
    Timer(std::chrono::milliseconds interval, std::function<void()> handler, QObject* parent = nullptr);

    /// Calls `handler` once after `delay`, unless `context`, an object of this thread, is gone by then.
    static void SingleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> handler);

    /// Fires every interval, counted from now.
    void Start();
    void Start(std::chrono::milliseconds interval);
    /// Fires once, after `delay`, which becomes the interval.
    void StartOnce(std::chrono::milliseconds delay);
    void Stop();
    /// Starts or stops the timer; one that is running already keeps its beat.
    void SetActive(bool active);
    bool IsActive() const { return FDue != Never; }

    /// A running timer counts the new interval from now.
    void SetInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds Interval() const { return FInterval; }

    void SetReentrant(bool reentrant) { FReentrant = reentrant; }

signals:
    void Fired();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Arm();
    void Fire();

    QBasicTimer FWakeUp;
    std::chrono::milliseconds FInterval{1000};
    Instant FDue = Never;
    int FRunningHandlers = 0;
    bool FOnce = false;
    bool FReentrant = false;
};

} // namespace telvo
