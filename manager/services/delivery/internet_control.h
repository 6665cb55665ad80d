#pragma once

#include "manager/services/delivery/client_process.h"
#include "platform/core/timer.h"

#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>

namespace telvo::manager {

class TLines;

enum class ReportState : std::uint8_t { NoStatus, Waiting, Delivering, Finished, Failed, Dead };

/// One queued job.
struct TWebReport {
    QString fileName;
    /// In single quotes.
    QString displayName;
    ReportState state = ReportState::Waiting;
    /// How often the client was started for it.
    int retryCount = 0;
    Instant startTick;
    std::optional<TClientProcess> client;
};

/// Whether the settings name a way to the internet.
bool HasInternetAccess();

/// The delivery queue: hands job files to the delivery client one at a time, and retries those that fail. For the main
/// thread.
class TdmInternetControl {
public:
    explicit TdmInternetControl(TLines& lines);

    /// False without internet access or that file, and when the job is waiting already, whose retries then begin anew.
    bool AddReport(const QString& fileName, const QString& displayName);
    /// Drops every job. A running client is left alone.
    void Shutdown();

private:
    /// Shared, since the queue may be dropped while a modem is being worked for a job.
    using Job = std::shared_ptr<TWebReport>;

    void Tick();
    void LogCounts() const;
    void ResetFailed();
    void Remove(ReportState state);
    Job First(ReportState state) const;
    /// Whether the next job may start.
    bool Follow(TWebReport& job);
    void Check(TWebReport& job);
    void Start(TWebReport& job);

    TLines& FLines;
    std::list<Job> FQueue;
    Timer timerCli;
    bool FShutDown = false;
};

} // namespace telvo::manager
