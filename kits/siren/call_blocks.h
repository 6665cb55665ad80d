#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace telvo::dialer {

/// Zones 1 to 4 are the bits 2, 4, 8 and 16.
using ZoneSet = std::uint8_t;

inline constexpr int ZoneCount = 4;
inline constexpr ZoneSet AllZones = 30;

/// `zone` counts from 1.
constexpr ZoneSet ZoneBit(int zone)
{
    return static_cast<ZoneSet>(1 << zone);
}

/// A part of one weekday, and the zones that it belongs to.
struct CallBlock {
    ZoneSet zones = 0;
    int day = 1; ///< 1 is Sunday, 7 Saturday
    /// Times of day, both included.
    std::chrono::milliseconds start{};
    std::chrono::milliseconds end{};

    bool operator==(const CallBlock&) const = default;
};

using CallBlocks = std::vector<CallBlock>;

/// The week that a unit's five zone registers describe. An hour that no day has counts as 8 or 17.
CallBlocks BuildCallZonesList(int dayStart, int dayEnd, std::uint16_t morningPeriods, std::uint16_t afternoonPeriods,
                              std::uint16_t nightPeriods);

/// A unit's week takes well under 1023 characters.
QString EncodeCallBlocks(const CallBlocks& blocks);

/// Nothing for a text that `EncodeCallBlocks` cannot have made.
std::optional<CallBlocks> DecodeCallBlocks(const QString& text);

} // namespace telvo::dialer
