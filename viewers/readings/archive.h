#pragma once

// Archiving moves the readings of whole days out of a unit's live table; restoring copies them back.

#include "viewers/readings/catalogue.h"

namespace telvo::histview {

/// "Archive_5_990101_991231".
QString ArchiveTableName(int unit, const TimeFrame& days);

/// The span of a unit's live table; nothing when it is empty or, after a log line, unreadable.
std::optional<TimeFrame> GetArchiveDateRange(const QString& folder, int unit, TJob& job);

/// Moves the readings, emptying an archive of the same name first, and returns their count. Whatever ends the work,
/// each reading is in exactly one of the two tables. Throws on failure.
qint64 ArchiveRows(const QString& folder, int unit, const TimeFrame& days, TJob& job);

struct RestoreCounts {
    qint64 restored = 0;
    qint64 skipped = 0; ///< Those that the live table held already.
};

/// Throws on any failure but a duplicate.
RestoreCounts RestoreRows(TTable& archive, TTable& live, const TimeFrame& days, TJob& job);

} // namespace telvo::histview
