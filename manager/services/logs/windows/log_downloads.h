#pragma once

#include "common/schemas/event_schema.h"
#include "manager/link/session/open_units.h"
#include "manager/services/logs/core/download_view.h"

#include <QObject>

namespace telvo::manager {

/// Serves the sessions' `DownloadEventLog` and `DownloadDataLog`, each in its window, for as long as it lives.
class TLogService final : public QObject, public TLogDownloads {
    Q_OBJECT

public:
    explicit TLogService(TOpenUnits& units);
    ~TLogService() override;

    bool DownloadEventLog(const POnlineUnit& unit, const EventLogOptions& options) override;
    bool DownloadDataLog(const POnlineUnit& unit, bool quiet) override;

    /// What the last unattended download brought, once. Take it as soon as that has returned.
    TReportCells TakeReportCells() { return std::exchange(FReportCells, {}); }

signals:
    /// A download for new events only has stored the detection of an alarm. The receiver may pump messages.
    void AlarmEventAdded(const telvo::manager::POnlineUnit& unit, const telvo::EventRow& event);

private:
    TOpenUnits& FUnits;
    TReportCells FReportCells;
};

} // namespace telvo::manager
