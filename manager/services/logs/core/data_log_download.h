#pragma once

#include "manager/link/session/online_unit.h"
#include "manager/services/logs/core/data_log.h"
#include "manager/services/logs/core/data_log_tables.h"
#include "manager/services/logs/core/download_view.h"

namespace telvo::manager {

/// One download of a connected unit's data log into its tables. Every step pumps messages.
class TDataLogDownload {
public:
    TDataLogDownload(std::shared_ptr<TOnlineUnit> unit, TDownloadView& view);

    /// Asks the unit what its log holds. False, with the reason logged, when there is nothing that can be fetched.
    bool Prepare();
    /// True only when every reading is in the table, so that the unit's log may be reset.
    bool Run();
    /// The readings of a `Run` that succeeded, a column for each point.
    TReportCells Report() const;

private:
    struct Tally {
        qsizetype added = 0;
        qsizetype dropped = 0;
    };

    bool ReadLayout();
    std::optional<QByteArray> Receive();
    bool AddUafs();
    bool FindPoints();
    bool Process(const QByteArray& stream);
    bool Store(TTable& table, Tally& tally);
    void ShowFailure(const Tally& tally, const QString& hint);
    void Announce(const QString& status, std::chrono::milliseconds pause);

    const std::shared_ptr<TOnlineUnit> FUnit;
    TDownloadView& FView;
    const TDataLogTables FTables;
    bool FNewerLayout = false;
    int FTotalBytes = 0;
    std::vector<std::int32_t> FCodes;
    std::vector<LoggedPoint> FPoints;
    std::vector<int> FUafIds;
    std::vector<DataLogRecord> FRecords;
};

} // namespace telvo::manager
