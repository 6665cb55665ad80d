#pragma once

// The comparative query: one row for each time stamp, one column for each selected point, in the table DATALOG_C.

#include "viewers/core/result_set.h"
#include "viewers/readings/catalogue.h"

namespace telvo::histview {

/// The column of each selected point, in their order.
QStringList CompareColumnNames(const Selection& selection);

/// Builds the table anew and returns its rows: after an abort or a logged failure those added so far, and nothing
/// when the table could not be made.
std::optional<viewers::ResultSet> RunCompareQuery(const Selection& selection, TJob& job);

/// Deletes the tables that only a running viewer needs.
void DeleteWorkingTables(const QString& folder);

} // namespace telvo::histview
