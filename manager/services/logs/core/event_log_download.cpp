#include "manager/services/logs/core/event_log_download.h"

#include "manager/base/core/conversions.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "manager/services/logs/core/file_download.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/messages/pump.h"
#include "platform/tables/table_files.h"

namespace telvo::manager {

namespace {

using namespace std::chrono_literals;

constexpr int FirstFile = 13;
constexpr int DataFile = 5;
constexpr auto BackgroundTimeout = 10s;
constexpr auto NewEventsTimeout = 5min;
constexpr auto UnattendedBoxTimeout = 10s;
constexpr std::size_t EventsPerBatch = 250;

bool HasOtherFormat(const QString& path)
{
    const TableResult<TTable> table = TTable::Open(path);
    return table && table->Fields().size() != ManagerEventSchema().fields.size();
}

std::chrono::milliseconds TimeoutOf(const EventLogOptions& options)
{
    if (!options.background)
        return Forever;
    return options.newEventsOnly ? NewEventsTimeout : BackgroundTimeout;
}

/// A table that the dial-out server made has no index that would refuse a second copy.
RowFilter SameEvent(const EventRow& event)
{
    using namespace event_field;
    return {QString("%1 = ? AND %2 = ? AND %3 = ?").arg(QuoteName(Time), QuoteName(EventCode), QuoteName(SubCode)),
            {event.time, event.code, event.subCode}};
}

} // namespace

TEventLogDownload::TEventLogDownload(std::shared_ptr<TOnlineUnit> unit, const EventLogOptions& options,
                                     TDownloadView& view)
    : FUnit(std::move(unit)), FOptions(options), FView(view)
{
}

bool TEventLogDownload::Prepare()
{
    if (!IsUnitDir(FUnit->Directory())) {
        AddStatusMessage(1, FUnit->Name() + ": There is no directory for the event log.");
        return false;
    }
    const QString path = EventTablePath(FUnit->Directory());
    if (HasOtherFormat(path)) {
        TimedMessageBox("Events Database missing or format incorrect, Rebuilding.",
                        FOptions.unattended ? UnattendedBoxTimeout : NoTimeout, BoxButton::Ok, BoxType::Error);
        if (!LogFailure(DeleteTable(path)))
            return false;
        for (const QString& file : FindFiles(WithExtension(path, ".*")))
            LogFailure(RemoveFile(file));
    }
    TableResult<TTable> table = TTable::OpenOrCreate(path, ManagerEventSchema());
    if (LogFailure(table))
        FTable = *std::move(table);
    return FTable.has_value();
}

bool TEventLogDownload::Run()
{
    using Outcome = TFileDownload::Outcome;
    FView.ShowStatus("Preparing To Download...");
    TFileDownload download(*FUnit, FView);
    download.QueueLog(FirstFile, DataFile, EventLogSize);
    const Outcome outcome = download.Await(TimeoutOf(FOptions));
    if (outcome == Outcome::TimedOut)
        return false;

    if (outcome == Outcome::Complete) {
        FView.ShowDetail("Download completed.");
    } else {
        const QString reason = outcome == Outcome::Aborted ? "Download aborted by user!" : "Data Packet Error!";
        FView.ShowStatus(reason);
        FView.ShowDetail(reason);
        if (!FOptions.unattended &&
            TimedMessageBox("Process Downloaded Events?", NoTimeout, BoxButton::Yes | BoxButton::No,
                            BoxType::Confirmation) != BoxResult::Yes)
            return false;
        FView.AllowAbort();
    }
    FView.ShowStatus("Processing Events...");
    return Process(download.Packets(), outcome == Outcome::Complete);
}

bool TEventLogDownload::Process(QByteArrayList packets, bool complete)
{
    FProcessed = true;
    if (packets.isEmpty()) {
        FView.ShowStatus("No Events to Process!");
        return false;
    }
    if (!complete)
        packets.removeLast();
    const QByteArray block = packets.join();
    const std::vector<DecodedEvent> events = DecodeEventLog(block, FUnit->Map());
    const qsizetype notReached = Store(events, block.size() / EventEntrySize);

    QString summary = QString("%1 New Events Added").arg(FAdded.size());
    if (notReached > 0)
        summary += QString(", %1 Events NOT Processed").arg(notReached);
    // Rows marked as deleted are kept for as long as the unit could send them again, which only its whole log tells.
    if (const std::int64_t removed = complete && !FOptions.background ? RemoveOldEvents(events) : 0; removed > 0)
        summary += QString(", %1 old events removed").arg(removed);
    FView.ShowStatus(summary + ".");
    AddStatusMessage(5, FUnit->Name() + QString(": Added %1 new events.").arg(FAdded.size()));
    return complete && notReached == 0;
}

qsizetype TEventLogDownload::Store(std::span<const DecodedEvent> events, qsizetype entries)
{
    while (!events.empty()) {
        const qsizetype done = events.front().entry;
        FView.ShowProgress(done, entries);
        if (!FOptions.background)
            PumpPending();
        if (FView.IsAborted()) {
            FView.ShowDetail("Aborted by user!");
            return entries - done;
        }
        const auto batch = events.first(std::min(events.size(), EventsPerBatch));
        if (const TableResult<> stored = StoreBatch(batch); !LogFailure(stored)) {
            FView.ShowDetail(stored.Message());
            return entries - done;
        }
        events = events.subspan(batch.size());
    }
    FView.ShowProgress(entries, entries);
    return 0;
}

TableResult<> TEventLogDownload::StoreBatch(std::span<const DecodedEvent> events)
{
    std::vector<EventRow> added;
    TableResult<> stored = FTable->Transact([&]() -> TableResult<> {
        for (const DecodedEvent& event : events) {
            if (event.row.code == event_code::None)
                continue;
            const TableResult<std::int64_t> copies = FTable->Count(SameEvent(event.row));
            if (!copies)
                return copies.Failure();
            if (*copies > 0)
                continue;
            if (const auto inserted = FTable->Insert(ValuesOf(event.row)); !inserted)
                return inserted.Failure();
            added.push_back(event.row);
        }
        return {};
    });
    if (stored)
        FAdded.insert(FAdded.end(), added.begin(), added.end());
    return stored;
}

std::int64_t TEventLogDownload::RemoveOldEvents(std::span<const DecodedEvent> events)
{
    if (events.empty())
        return 0;
    DateTime earliest = events.front().row.time;
    for (const DecodedEvent& event : events) {
        if (event.row.time != UnitSecondsToDateTime(0))
            earliest = std::min(earliest, event.row.time);
    }
    const TableResult<std::int64_t> removed = FTable->DeleteWhere(
        {QString("%1 < ? AND %2").arg(QuoteName(event_field::Time), QuoteName(event_field::Deleted)), {earliest}});
    return LogFailure(removed) ? *removed : 0;
}

TReportCells TEventLogDownload::Report() const
{
    TReportCells report{{"", "Event Description"}, 2};
    for (const EventRow& event : FAdded)
        report.cells << DateTimeText(event.time) << event.description;
    return report;
}

} // namespace telvo::manager
