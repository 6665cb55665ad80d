#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace telvo::dialer {

/// A thread that notices when a counter has stood still for a whole period.
class TWatchDog : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds Period{120};

    explicit TWatchDog(const std::atomic<int>& progress);
    ~TWatchDog() override;

signals:
    /// Comes from the watchdog's thread.
    void Stalled();

private:
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FEnding = false;
    std::jthread FThread;
};

} // namespace telvo::dialer
