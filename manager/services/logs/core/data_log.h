#pragma once

// The data log as a unit sends it: records of a time stamp and one value for each logged point, all big-endian.

#include "platform/core/date_time.h"

#include <QByteArray>

#include <vector>

namespace telvo::manager {

/// The newer layout begins in another file, and has a status that tells how many packets hold data.
bool HasNewerLogLayout(float commRomVersion);
/// How many of the `packets` hold data by the newer layout's status.
qsizetype ValidPackets(const QByteArray& status, qsizetype packets);

/// In bytes.
qsizetype RecordSize(qsizetype points);

struct DataLogRecord {
    DateTime time;
    std::vector<double> values;
};

/// Values are rounded to `decimals` when that is above 0. Where the stream ends early, the last record has fewer
/// values.
std::vector<DataLogRecord> DecodeDataLog(const QByteArray& stream, qsizetype points, int decimals);

} // namespace telvo::manager
