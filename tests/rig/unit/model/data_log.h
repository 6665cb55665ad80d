#pragma once

#include "tests/rig/unit/model/memory.h"

#include <QByteArrayList>

#include <optional>

namespace telvo::rig {

/// Records of a time and one value for each logged point, the oldest first.
class TDataLog {
public:
    explicit TDataLog(TUnitMemory& memory) : FMemory(memory) {}

    void SetPoints(const QByteArrayList& points);
    void AppendRecords(const QByteArray& records);
    /// Appends the points' present values.
    void Sample(std::uint32_t time);
    void SampleIfDue(std::uint32_t now);
    void SetValidPackets(int count) { FValidPackets = count; }
    void Clear();

    void OnWritten(const Written& written);
    /// Nothing when the record is not this log's, in the layout of the unit's firmware.
    std::optional<QByteArray> Read(int file, int record, int size);

private:
    int CountPoints() const;
    int RecordSize() const { return 4 * (CountPoints() + 1); }
    bool HasNewerLayout() const;
    /// Removes the whole records among the first `bytes`.
    void RemoveOldest(qsizetype bytes);

    TUnitMemory& FMemory;
    QByteArray FRecords;
    qsizetype FDownloaded = 0;
    int FValidPackets = 0;
};

} // namespace telvo::rig
