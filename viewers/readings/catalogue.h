#pragma once

#include "common/schemas/database_location.h"
#include "viewers/core/job.h"
#include "viewers/core/time_frame.h"

#include <vector>

namespace telvo::histview {

using viewers::Panel;
using viewers::TimeFrame;
using viewers::TJob;

inline constexpr int MaxSelectedPoints = 128;

/// A unit's live data log, or one of its archives.
struct TUnitRec {
    int index = 0;
    QString listText;
    QString table; ///< Holds this entry's readings.

    bool operator==(const TUnitRec&) const = default;
};

/// A data point of one listed unit or archive.
struct TUafRec {
    TUnitRec unit;
    int id = 0;
    QString uaf;
    QString description;
    QString units;

    QString ListLine() const;
};

/// What the operator has chosen, in the order of loading.
struct Selection {
    QString folder;
    std::vector<TUnitRec> units;
    std::vector<TUafRec> points;
    TimeFrame frame;
};

/// The units that have a data log, by number, and then the archives. Problems are logged.
std::vector<TUnitRec> LoadUnits(const DatabaseLocation& database, TJob& job);

/// The points of all these units. Throws, after a log line, when a map cannot be read.
std::vector<TUafRec> LoadDataPoints(const QString& folder, const std::vector<TUnitRec>& units, TJob& job);

/// The span of the tables that hold the selected points, widened to the present.
TimeFrame GetQueryDateTimeRange(const Selection& selection, TJob& job);

/// The unit in a name such as "Archive_5_990101_991231.db".
std::optional<int> UnitOfArchive(const QString& fileName);

} // namespace telvo::histview
