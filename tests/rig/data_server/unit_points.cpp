#include "tests/rig/data_server/unit_points.h"

#include "platform/core/result.h"

#include <algorithm>

namespace telvo::rig {
namespace {

struct PointRun {
    char letter;
    const char* kind;
    int category;
    int firstFrom, firstTo;
    int secondCount;
    bool hasWhole = false;
};

constexpr PointRun Runs[] = {
    {'I', "Input", 1, 0, 0, 16},       {'O', "Output", 2, 0, 0, 8},         {'-', "Unassigned", 0, 1, 15, 8},
    {'T', "Timer", 3, 0, 63, 5, true}, {'N', "Counter", 4, 0, 63, 7, true}, {'B', "Bit", 5, 0, 255, 16},
    {'V', "Variable", 6, 0, 127, 1},   {'C', "C Variable", 7, 0, 1023, 1},  {'G', "Meter Run", 8, 0, 3, 24},
    {'A', "Alarm", 9, 0, 63, 1},       {'D', "Diagnostic", 10, 0, 0, 27},   {'D', "Diagnostic", 10, 1, 15, 7},
};

std::vector<DataPoint> BuildPoints()
{
    std::vector<DataPoint> points;
    for (const PointRun& run : Runs) {
        for (int first = run.firstFrom; first <= run.firstTo; ++first) {
            const QString name = QString("%1,%2").arg(run.letter).arg(first);
            const QString description = QString("%1 %2").arg(run.kind).arg(first);
            if (run.hasWhole)
                points.push_back({name, description, run.category, 255});
            for (int second = 0; second < run.secondCount; ++second) {
                const QString number = QString::number(second);
                points.push_back({name + ',' + number, description + '.' + number, run.category, second});
            }
        }
    }
    return points;
}

} // namespace

const std::vector<DataPoint>& UnitPoints()
{
    static const std::vector<DataPoint> points = BuildPoints();
    return points;
}

int IndexOfPoint(const QString& name)
{
    const auto found = std::ranges::find(UnitPoints(), name, &DataPoint::name);
    if (found == UnitPoints().end())
        throw Exception("A unit has no data point " + name);
    return static_cast<int>(found - UnitPoints().begin());
}

} // namespace telvo::rig
