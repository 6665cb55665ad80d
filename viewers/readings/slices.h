#pragma once

#include "viewers/readings/catalogue.h"

#include <functional>

namespace telvo::histview {

/// Cuts a frame of a data log into slices of some thousand readings, never between two of one time stamp, and calls
/// `work` for each, in order. Between slices the table is free for the manager's downloads.
///
/// Starts the progress bar. Returns false when the job was aborted; other failures are thrown.
bool ForEachSlice(TTable& table, const TimeFrame& frame, TJob& job, const std::function<void(const TimeFrame&)>& work);

} // namespace telvo::histview
