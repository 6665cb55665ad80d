#pragma once

#include "datalib/telvo_lib.h"
#include "tests/rig/data_server/unit_points.h"

namespace telvo::test {

/// Publishes a unit's points through the library, as the manager does.
inline bool PublishUnit(int unit)
{
    const std::vector<rig::DataPoint>& points = rig::UnitPoints();
    const bool added = AddUAFMap(unit, static_cast<int>(points.size()));
    for (int index = 0; const rig::DataPoint& point : points)
        SetUAF(unit, index++, point.description, point.name, point.category, point.subtype);
    return added;
}

} // namespace telvo::test
