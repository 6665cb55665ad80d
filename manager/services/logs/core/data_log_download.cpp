#include "manager/services/logs/core/data_log_download.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/services/logs/core/file_download.h"
#include "platform/core/date_text.h"
#include "platform/core/number_text.h"
#include "platform/messages/pump.h"

#include <QRegularExpression>

namespace telvo::manager {

namespace {

using namespace std::chrono_literals;

constexpr int OlderFirstFile = 12;
constexpr int NewerFirstFile = 14;
constexpr int DataFile = 4;
constexpr int StatusFile = 15;
constexpr int StatusSize = 3;

constexpr int AbsurdPackets = 2000;
constexpr int MostBytes = 400000;

/// Each transaction syncs the disk, and the window is served between two.
constexpr std::size_t RowsPerBatch = 4096;
constexpr int SingleDigits = 7;

/// For a status to be read.
constexpr auto ShortPause = 500ms;
constexpr auto LongPause = 1000ms;

QString UafCountText(qsizetype count)
{
    return QString::number(count) + (count > 1 ? " UAFs" : " UAF");
}

qsizetype CountValues(std::span<const DataLogRecord> records)
{
    qsizetype count = 0;
    for (const DataLogRecord& record : records)
        count += std::ssize(record.values);
    return count;
}

} // namespace

TDataLogDownload::TDataLogDownload(std::shared_ptr<TOnlineUnit> unit, TDownloadView& view)
    : FUnit(std::move(unit)), FView(view), FTables(Settings().database.folder, FUnit->UnitNumber())
{
}

bool TDataLogDownload::Prepare()
{
    FView.ShowStatus("Preparing To Download...");
    if (!ReadLayout()) {
        AddStatusMessage(1, FUnit->Name() + ": Unable to read which points are logged.");
        return false;
    }
    if (!FUnit->ReadAndWait(reg::DataLogRecordsUsed))
        AddStatusMessage(3, "Unable to retrieve number of records used, trying old value.");
    std::int64_t records = FUnit->Map()[reg::DataLogRecordsUsed].AsInteger();
    if (const GeneralOptions& options = Settings().options;
        options.partialDLDownload && options.partialDLCount < records) {
        records = options.partialDLCount;
        AddStatusMessage(2, QString("Only downloading %1 records from the histview").arg(records));
    }

    const std::int64_t total = records * RecordSize(std::ssize(FCodes));
    const std::int64_t packets = PacketsFor(total);
    if (packets > AbsurdPackets) {
        AddStatusMessage(3, QString("The number of packets (%1) seems to be out of range.").arg(packets));
        return false;
    }
    if (total <= 0 || total > MostBytes) {
        AddStatusMessage(1,
                         FormatText("Datalog download error: Record Used=%d, Total Bytes=%d, Packets=%d, UAFs Used=%d",
                                    records, total, packets, FCodes.size()));
        return false;
    }
    FTotalBytes = static_cast<int>(total);
    return true;
}

// From the unit and not the cache: with one point too few, values would be stored as times.
bool TDataLogDownload::ReadLayout()
{
    if (!FUnit->ReadAndWait(reg::CommRomVersion))
        return false;
    FNewerLayout = HasNewerLogLayout(FUnit->Map()[reg::CommRomVersion].AsFloat());
    for (const int slot : reg::DataLogUaf.Elements()) {
        if (!FUnit->ReadAndWait(reg::DataLogUaf(slot)))
            return false;
        const std::int32_t code = FUnit->Map()[reg::DataLogUaf(slot)].AsInteger();
        if (code == 0)
            break;
        FCodes.push_back(code);

        // A name that seeding has not reached yet would enter the point a second time, under another id.
        const TUAF* const point = FUnit->Map().FindUaf(code);
        const int name = point ? point->DescriptionRegister : reg::None;
        if (name != reg::None && FUnit->Map()[name].LastRead().IsZero() && !FUnit->ReadAndWait(name))
            return false;
    }
    return true;
}

bool TDataLogDownload::Run()
{
    const std::optional<QByteArray> stream = Receive();
    if (!stream)
        return false;
    if (!AddUafs()) {
        FView.ShowStatus("Error Adding UAFs!");
        return false;
    }
    if (FView.IsAborted()) {
        FView.ShowStatus("Data Processing Aborted!");
        return false;
    }
    return Process(*stream);
}

std::optional<QByteArray> TDataLogDownload::Receive()
{
    TFileDownload download(*FUnit, FView);
    download.QueueLog(FNewerLayout ? NewerFirstFile : OlderFirstFile, DataFile, FTotalBytes);
    if (FNewerLayout)
        download.QueueRecord(StatusFile, 0, StatusSize);
    if (const auto outcome = download.Await(); outcome != TFileDownload::Outcome::Complete) {
        FView.ShowStatus(outcome == TFileDownload::Outcome::Aborted ? "Download Aborted!" : "Data Packet Error!");
        return std::nullopt;
    }
    FView.ShowStatus("Completed.");
    PumpPending();

    FView.ShowStatus("Verifying Data...");
    QByteArrayList packets = download.Packets();
    const QByteArray status = FNewerLayout ? packets.takeLast() : QByteArray();
    if (packets.join().size() != FTotalBytes) {
        FView.ShowStatus("Verify Failed!");
        return std::nullopt;
    }
    Announce("Verify OK", ShortPause);
    return packets.first(ValidPackets(status, packets.size())).join();
}

bool TDataLogDownload::AddUafs()
{
    if (!FTables.Exist()) {
        Announce("Unit Database Tables Missing, Rebuilding...", ShortPause);
        const bool built = LogFailure(FTables.Build());
        Announce(built ? "Tables Built OK." : "Error Building Tables!", ShortPause);
        if (!built)
            return false;
    }
    FView.ShowStatus("Adding UAFs");
    if (!FindPoints())
        return false;
    const TableResult<MappedPoints> mapped = FTables.MapPoints(FPoints);
    if (!LogFailure(mapped))
        return false;
    FUafIds = mapped->ids;
    Announce(UafCountText(mapped->added) + " added.", LongPause);
    return true;
}

bool TDataLogDownload::FindPoints()
{
    static const QRegularExpression trailingBlanks(" +$");
    for (const std::int32_t code : FCodes) {
        const TUAF* const point = FUnit->Map().FindUaf(code);
        if (!point)
            return false;
        FPoints.push_back({point->UafText, FUnit->Map().UafRecordDescription(point).remove(trailingBlanks)});
    }
    return true;
}

bool TDataLogDownload::Process(const QByteArray& stream)
{
    FView.ShowStatus("Processing Data...");
    TableResult<TTable> table = FTables.OpenReadings();
    if (!LogFailure(table) || FUafIds.empty()) {
        FView.ShowStatus(table ? "UAF Count Error!" : "Error Opening Datalog Table!");
        return false;
    }
    const qsizetype points = std::ssize(FUafIds);
    FRecords = DecodeDataLog(stream, points, Settings().database.decimalPoints);
    FView.ShowStatus(
        FormatText("Processing Data: %d Records, %s", stream.size() / RecordSize(points), UafCountText(points)));

    Tally tally;
    if (!Store(*table, tally))
        return false;
    if (FRecords.back().values.empty()) {
        FRecords.pop_back();
        Announce("Unexpected End After Time Stamp.", ShortPause);
    }
    const auto [earliest, latest] = std::ranges::minmax_element(FRecords, {}, &DataLogRecord::time);
    FView.ShowDetail("Start: " + DateTimeText(earliest->time) + ", End: " + DateTimeText(latest->time));
    const QString added = QString("Completed: %1 Data Points Added").arg(tally.added);
    if (tally.dropped > 0)
        FView.ShowStatus(added + QString(", %1 Data Points Dropped").arg(tally.dropped),
                         "Duplicate Data Points are Dropped.");
    else
        FView.ShowStatus(added);
    return true;
}

bool TDataLogDownload::Store(TTable& table, Tally& tally)
{
    DateTime latest;
    std::vector<FieldValues> rows;
    for (std::size_t position = 0; position < FRecords.size(); ++position) {
        const DataLogRecord& record = FRecords[position];
        latest = std::max(latest, record.time);
        for (std::size_t point = 0; point < record.values.size(); ++point)
            rows.push_back({record.time, FUafIds[point], record.values[point]});
        const bool isLast = position + 1 == FRecords.size();
        if (rows.size() < RowsPerBatch && !isLast)
            continue;

        const TableResult<InsertOutcome> outcome = table.InsertAll(rows, OnDuplicate::Skip);
        if (!LogFailure(outcome)) {
            ShowFailure(tally, "Records after the error were skipped.");
            FView.ShowDetail(outcome.Message());
            return false;
        }
        rows.clear();
        tally.added += static_cast<qsizetype>(outcome->added);
        tally.dropped += std::ssize(outcome->skipped);
        FView.ShowDetail("End: " + DateTimeText(latest));
        FView.ShowProgress(static_cast<qsizetype>(position) + 1, std::ssize(FRecords));
        PumpPending();
        if (FView.IsAborted() && !isLast) {
            ShowFailure(tally, "Records after the abort were skipped.");
            FView.ShowDetail("Data Processing Aborted!");
            return false;
        }
    }
    return true;
}

void TDataLogDownload::ShowFailure(const Tally& tally, const QString& hint)
{
    const QString added = QString("%1 Data Points Added").arg(tally.added);
    if (tally.dropped == 0)
        return FView.ShowStatus(added);
    const qsizetype skipped = CountValues(FRecords) - tally.added - tally.dropped;
    FView.ShowStatus(added + FormatText(", %d Data Points Dropped, %d Skipped", tally.dropped, skipped), hint);
}

void TDataLogDownload::Announce(const QString& status, std::chrono::milliseconds pause)
{
    FView.ShowStatus(status);
    PumpUntil([this] { return FView.IsAborted(); }, pause);
}

TReportCells TDataLogDownload::Report() const
{
    TReportCells report{{QString()}, static_cast<int>(FPoints.size()) + 1};
    for (const LoggedPoint& point : FPoints)
        report.cells << point.description;
    // Unrounded, a single would print the noise of its conversion.
    const int digits = Settings().database.decimalPoints > 0 ? GeneralDigits : SingleDigits;
    for (const DataLogRecord& record : FRecords) {
        report.cells << DateTimeText(record.time);
        for (std::size_t point = 0; point < FPoints.size(); ++point)
            report.cells << (point < record.values.size() ? FormatGeneral(record.values[point], digits) : QString());
    }
    return report;
}

} // namespace telvo::manager
