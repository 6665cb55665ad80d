#pragma once

#include <QString>

#include <vector>

namespace telvo::rig {

struct DataPoint {
    QString name;
    QString description;
    int category = 0;
    int subtype = 0;
};

/// The 6580 data points of a unit without expansion modules, in the manager's order.
/// A description is the kind and the numbers: "Input 0.3", "Timer 5".
const std::vector<DataPoint>& UnitPoints();

/// The position of a name in `UnitPoints`. Throws for any other name.
int IndexOfPoint(const QString& name);

} // namespace telvo::rig
