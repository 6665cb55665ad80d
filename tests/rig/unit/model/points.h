#pragma once

#include "tests/rig/unit/model/addresses.h"
#include "tests/rig/unit/model/memory.h"

#include <array>
#include <optional>

namespace telvo::rig {

/// The I/O points: their readings, their extremes, and forcing.
class TPoints {
public:
    explicit TPoints(TUnitMemory& memory) : FMemory(memory) {}

    /// A reading from the field, or an output of the ladder program.
    void Measure(int point, float value);
    void OnWritten(const Written& written);
    /// Takes values stored behind the unit's back for readings.
    void OnStored(const Written& written);

private:
    struct Point {
        /// Shows again when the force is released.
        float measured = 0;
        /// The master's value, which may come before the order to hold it.
        std::optional<float> written;
        bool forced = false;
    };

    void Obey(int point);

    TUnitMemory& FMemory;
    std::array<Point, PointCount> FPoints;
};

} // namespace telvo::rig
