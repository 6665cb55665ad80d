#pragma once

#include <cstdint>

namespace telvo {

/// What the data point chooser offers: any combination of the bits in `uaf_filter`.
using UafSelectFilter = std::uint32_t;

namespace uaf_filter {
inline constexpr UafSelectFilter Inputs = 1 << 0;
inline constexpr UafSelectFilter Outputs = 1 << 1;
inline constexpr UafSelectFilter Timers = 1 << 2;   ///< Every part, but no whole timer.
inline constexpr UafSelectFilter Counters = 1 << 3; ///< Every part, but no whole counter.
inline constexpr UafSelectFilter Bits = 1 << 4;
inline constexpr UafSelectFilter LadderVariables = 1 << 5;
inline constexpr UafSelectFilter CVariables = 1 << 6;
inline constexpr UafSelectFilter GasFlow = 1 << 7;
inline constexpr UafSelectFilter Alarms = 1 << 8;
inline constexpr UafSelectFilter Diagnostics = 1 << 9;
inline constexpr UafSelectFilter EveryCategory = 0x3FF;

// Of a timer's or counter's bits one counts: whole ones, else flags, else numbers, else every part.
inline constexpr UafSelectFilter TimerFlags = 1 << 10;
inline constexpr UafSelectFilter WholeTimers = 1 << 11;
inline constexpr UafSelectFilter TimerNumbers = 1 << 12; ///< Preset and value.
inline constexpr UafSelectFilter CounterFlags = 1 << 13;
inline constexpr UafSelectFilter WholeCounters = 1 << 14;
inline constexpr UafSelectFilter CounterNumbers = 1 << 15; ///< Preset and value.

// These add up.
inline constexpr UafSelectFilter GasFlowElement0 = 1 << 16;
inline constexpr UafSelectFilter GasFlowElement6 = 1 << 17;
} // namespace uaf_filter

} // namespace telvo
