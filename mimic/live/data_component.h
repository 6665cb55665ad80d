#pragma once

#include "mimic/live/uaf_reference.h"

#include <array>
#include <vector>

namespace telvo::mimic {

/// What the engine has gathered for one component.
struct TLiveValueRec {
    static constexpr int MostValues = 8;

    /// Bit 0 is the state of a bit, input, output or alarm; timers and counters have more.
    std::array<bool, 5> bits{};
    /// Whether it changed since the component was last handed it.
    bool dirty = true;
    /// The first is the value; a strip chart has one for each of its points.
    std::array<double, MostValues> values{};

    /// Takes the value of a component with one point.
    void Store(const UafAddress& point, double value);
};

/// The second base of every component that names data points (kinds 6 to 35).
class TDataComponent {
public:
    virtual ~TDataComponent() = default;

    /// The references in use.
    virtual std::vector<TUAF*> DataPoints() = 0;
    /// The unused ones too, for binding them all to a unit.
    virtual std::vector<TUAF*> AllDataPoints() { return DataPoints(); }

    /// Called at the start of a run, once the units' tables are open.
    virtual void ResetForRun() {}
    /// Whether the screen may run. By default: there are points, and each has its address and unit.
    virtual bool IsDatapointDefined();
    /// Called on the tick after a value arrived, and once at the first tick.
    virtual void UpdateRTData(const TLiveValueRec& /*record*/) {}
};

enum class TThresholdType { ttLT, ttLE, ttEQ, ttNE, ttGE, ttGT };
inline constexpr const char* ThresholdTypeNames[] = {"ttLT", "ttLE", "ttEQ", "ttNE", "ttGE", "ttGT"};

/// Exact, without any tolerance.
bool MeetsThreshold(double value, TThresholdType type, double threshold);

} // namespace telvo::mimic
