#pragma once

#include "viewers/readings/catalogue.h"

namespace telvo::histview {

/// Deletes the selected points' readings within the time frame, and the map row of a point that has none left in a
/// unit without archives. Returns how many of these deletions ran; one that fails is logged.
int EmptyDataLogFiles(const Selection& selection, TJob& job);

/// Gives back the space of deleted rows. False, after a log line, when the table cannot be had for exclusive use.
/// Throws when packing itself fails.
bool PackTable(const QString& folder, const QString& table, TJob& job);

} // namespace telvo::histview
