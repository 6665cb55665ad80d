#pragma once

#include "common/schemas/database_location.h"
#include "common/schemas/unit_schema.h"
#include "viewers/core/job.h"
#include "viewers/core/result_set.h"
#include "viewers/core/time_frame.h"
#include "viewers/events/event_codes.h"

namespace telvo::journview {

using viewers::Panel;
using viewers::TimeFrame;
using viewers::TJob;

enum class QueryOrder { TimeAscending, TimeDescending, Description, Unit };

struct EventSelection {
    std::vector<UnitRow> units;
    EventCodes codes; ///< All of them also stand for the codes that have no name.
    TimeFrame frame;
    QueryOrder order = QueryOrder::TimeAscending;
};

/// The units that have an event table; nothing, after a log line, when the unit table cannot be read.
std::optional<std::vector<UnitRow>> LoadUnitList(const DatabaseLocation& database, TJob& job);

/// The span of the units' undeleted events, widened to the present.
TimeFrame GetDateTimeRange(const std::vector<UnitRow>& units, TJob& job);

/// Queries fresh copies of the units' tables in the database folder, so that sorting keeps no writer waiting.
/// Nothing, after a log line, on failure.
std::optional<viewers::ResultSet> RunEventQuery(const DatabaseLocation& database, const EventSelection& selection,
                                                TJob& job);

/// Flags the selected events in the units' own tables. Returns the units for which that failed.
QStringList SetEventsDeleted(const EventSelection& selection, TJob& job);

} // namespace telvo::journview
