#pragma once

#include "manager/link/session/open_units.h"
#include "manager/services/logs/core/download_view.h"
#include "manager/services/schedule/core/poll.h"

#include <functional>

namespace telvo::manager {

struct PollOutcome {
    bool succeeded = false;
    /// "Got Eventlog. Failed to retrieve Datalog."
    QString text;
};

/// Visits a unit and does what a poll asks for. The shell fills in the steps that belong to other services.
struct TPollRunner {
    /// Succeeds only when every step did. Pumps messages.
    PollOutcome RunPoll(const Poll& poll) const;

    TOpenUnits& units;
    /// What the download that has just ended brought.
    std::function<TReportCells()> takeReportCells;
    std::function<void(const QString& heading, const TReportCells& report)> printReport;
    /// May pump messages. Without it the step fails.
    std::function<bool(const POnlineUnit& unit)> updateWebStatus;
};

} // namespace telvo::manager
