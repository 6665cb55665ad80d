#include "tests/rig/unit/model/data_log.h"

#include "tests/rig/unit/model/addresses.h"
#include "tests/rig/unit/model/big_endian.h"
#include "tests/rig/unit/model/uploads.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace telvo::rig {
namespace {

constexpr int MaxPoints = 128;
constexpr qsizetype Capacity = 400000;

constexpr int OlderFirstPacketFile = 12;
constexpr int NewerFirstPacketFile = 14;
constexpr int LaterPacketsFile = 4;
constexpr int StatusFile = 15;

constexpr std::pair<double, double> NewerVersions[] = {
    {4.289, 4.991}, {5.399, 5.991}, {5.999, 7.991}, {8.289, 8.991}, {9.399, 9.991}};

enum Reset { DownloadedRecords = 1, AllRecords = 2 };

} // namespace

void TDataLog::SetPoints(const QByteArrayList& points)
{
    QByteArray codes;
    for (const QByteArray& point : points)
        codes += AsLong(PointCode(point));
    FMemory.SetText(at::LoggedPoints, 4 * MaxPoints, codes);
    Clear();
}

void TDataLog::AppendRecords(const QByteArray& records)
{
    if (records.size() % RecordSize() != 0)
        throw std::invalid_argument("a record has a time, and one value for each logged point");
    FRecords += records;
    RemoveOldest(std::max<qsizetype>(FRecords.size() - Capacity + RecordSize() - 1, 0));
}

void TDataLog::Sample(std::uint32_t time)
{
    QByteArray record = AsLong(time);
    for (int point = 0, count = CountPoints(); point < count; ++point)
        record += AsFloat(FMemory.ValueOf(FMemory.Long(at::LoggedPoints + 4 * point)));
    AppendRecords(record);
}

void TDataLog::SampleIfDue(std::uint32_t now)
{
    const std::uint32_t interval = FMemory.Long(at::LogInterval);
    if (FMemory.Byte(at::LogEnable) == 0 || interval == 0 || now < FMemory.Long(at::NextLogTime))
        return;
    Sample(now);
    FMemory.SetLong(at::NextLogTime, now + interval);
}

void TDataLog::Clear()
{
    FRecords.clear();
    FDownloaded = 0;
    RemoveOldest(0);
}

void TDataLog::OnWritten(const Written& written)
{
    if (written.Covers(at::LogReset)) {
        const int reset = FMemory.Byte(at::LogReset);
        FMemory.SetByte(at::LogReset, 0);
        if (reset == DownloadedRecords)
            RemoveOldest(FDownloaded);
        else if (reset == AllRecords)
            Clear();
    }
    // Records of other points can no longer be read.
    if (written.address >= at::LoggedPoints && written.address < at::LoggedPoints + 4 * MaxPoints)
        Clear();
}

std::optional<QByteArray> TDataLog::Read(int file, int record, int size)
{
    const bool newer = HasNewerLayout();
    if (newer && file == StatusFile && record == 0)
        return PacketOf(FValidPackets > 0 ? AsBytes({0}) + AsWord(FValidPackets - 1) : AsBytes({1}), 0, size);
    const int firstPacketFile = newer ? NewerFirstPacketFile : OlderFirstPacketFile;
    if (file != (record == 0 ? firstPacketFile : LaterPacketsFile))
        return std::nullopt;
    FDownloaded = std::max(FDownloaded, std::min<qsizetype>(record * PacketSize + size, FRecords.size()));
    return PacketOf(FRecords, record, size);
}

int TDataLog::CountPoints() const
{
    int count = 0;
    while (count < MaxPoints && FMemory.Long(at::LoggedPoints + 4 * count) != 0)
        ++count;
    return count;
}

bool TDataLog::HasNewerLayout() const
{
    const double version = FMemory.Float(at::CommVersion);
    return std::ranges::any_of(NewerVersions,
                               [&](const auto& range) { return version >= range.first && version <= range.second; });
}

void TDataLog::RemoveOldest(qsizetype bytes)
{
    const int size = RecordSize();
    const qsizetype removed = bytes / size * size;
    FRecords.remove(0, removed);
    FDownloaded = std::max<qsizetype>(FDownloaded - removed, 0);
    FMemory.SetLong(at::RecordsUsed, static_cast<std::uint32_t>(FRecords.size() / size));
    FMemory.SetLong(at::RecordsLeft, static_cast<std::uint32_t>((Capacity - FRecords.size()) / size));
}

} // namespace telvo::rig
