#pragma once

#include "manager/link/session/online_unit.h"
#include "manager/services/logs/core/download_view.h"
#include "manager/services/logs/core/event_log.h"
#include "platform/tables/table.h"

#include <span>

namespace telvo::manager {

/// One download of a connected unit's event log into its "events.db". Every step pumps messages.
class TEventLogDownload {
public:
    TEventLogDownload(std::shared_ptr<TOnlineUnit> unit, const EventLogOptions& options, TDownloadView& view);

    /// Opens the table, after creating it or replacing one of another format. False, with the reason logged, when it
    /// cannot.
    bool Prepare();
    /// True when the whole log came and is in the table. What came before an error is stored all the same.
    bool Run();

    /// Whether `Run` got as far as looking at what had come.
    bool Processed() const { return FProcessed; }
    /// The events that the table did not have before.
    const std::vector<EventRow>& Added() const { return FAdded; }
    TReportCells Report() const;

private:
    bool Process(QByteArrayList packets, bool complete);
    /// Returns how many entries it did not reach.
    qsizetype Store(std::span<const DecodedEvent> events, qsizetype entries);
    TableResult<> StoreBatch(std::span<const DecodedEvent> events);
    std::int64_t RemoveOldEvents(std::span<const DecodedEvent> events);

    const std::shared_ptr<TOnlineUnit> FUnit;
    const EventLogOptions FOptions;
    TDownloadView& FView;
    std::optional<TTable> FTable;
    std::vector<EventRow> FAdded;
    bool FProcessed = false;
};

} // namespace telvo::manager
