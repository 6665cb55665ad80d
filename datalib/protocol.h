#pragma once

// What the manager and its clients agree on, beyond the functions of the library.

#include "platform/messages/message.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

namespace telvo {

/// The names under which the manager publishes its main window.
inline constexpr auto ServerWindowClass = "TfrmHCCMain";
inline constexpr auto ServerWindowCaption = "Halvern Control Center";

/// The lParam of "t7kUnitConnectionStatus". The last two never travel: clients keep them while they wait.
enum class TUnitStatus { usDisconnected, usConnected, usAbort, usWaitForConnect, usWaitForDisconnect };

/// The wParam of "7kConnectUnit".
enum class UnitMapRequest { Open, Close };

/// The wParam of "7kUploadLadderProgress".
enum class LadderUploadResult { Done, Failed, Aborted };

/// The bit of a data point's status byte that is set while the point is forced.
inline constexpr std::uint8_t ForcedStatusBit = 1;

/// A data point as the lParam of "7kAddUAF", "7kRemoveUAF", "ForceUAFValue" and "UnforceUAF" names it.
struct PointReference {
    static constexpr int IndexRange = 0x10000;

    int unit = 0;
    int index = 0;

    /// Nothing when a number does not fit its half, for it would then name another unit's point.
    constexpr std::optional<MessageParam> Packed() const
    {
        using Half = std::numeric_limits<std::int16_t>;
        if (unit < Half::min() || unit > Half::max() || index < 0 || index >= IndexRange)
            return std::nullopt;
        return unit * IndexRange + index;
    }

    static constexpr PointReference Unpack(MessageParam lParam)
    {
        const auto packed = static_cast<std::int32_t>(lParam);
        return {packed / IndexRange, packed % IndexRange};
    }

    auto operator<=>(const PointReference&) const = default;
};

/// The wParam of "ForceUAFValue" holds the bits of the value.
constexpr MessageParam PackForcedValue(float value)
{
    return std::bit_cast<std::int32_t>(value);
}

constexpr float UnpackForcedValue(MessageParam wParam)
{
    return std::bit_cast<float>(static_cast<std::int32_t>(wParam));
}

} // namespace telvo
