#pragma once

#include "platform/tables/table.h"

#include <span>

namespace telvo::manager {

struct LoggedPoint {
    QString uaf;
    QString description;
};

struct MappedPoints {
    /// In the order of the points.
    std::vector<int> ids;
    int added = 0;
};

/// The two tables that hold a unit's readings.
class TDataLogTables {
public:
    TDataLogTables(QString folder, int unitNumber);

    bool Exist() const;
    /// Creates what is missing. Readings that have lost their map are first renamed "Unmapped_...", since their ids
    /// would be given to other points.
    TableResult<> Build() const;
    /// Finds each point in the map, or enters it under the lowest free id. A failure enters none.
    TableResult<MappedPoints> MapPoints(std::span<const LoggedPoint> points) const;
    TableResult<TTable> OpenReadings() const;

private:
    QString MapPath() const;
    QString ReadingsPath() const;
    QString UnmappedPath() const;

    QString FFolder;
    int FUnitNumber;
};

} // namespace telvo::manager
