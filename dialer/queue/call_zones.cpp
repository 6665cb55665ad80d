#include "dialer/queue/call_zones.h"

#include "platform/core/clock.h"

#include <algorithm>

namespace telvo::dialer {

bool TCallZones::SetUnitZones(int unitId, const QString& callBlocks)
{
    RemoveUnitZones(unitId);
    CallBlocks blocks = DecodeCallBlocks(callBlocks).value_or(CallBlocks());
    if (unitId < 0 || blocks.empty())
        return false;
    FBlocks[unitId] = std::move(blocks);
    return true;
}

const CallBlocks* TCallZones::FindUnitZones(int unitId) const
{
    const auto found = FBlocks.find(unitId);
    return found == FBlocks.end() ? nullptr : &found->second;
}

bool TCallZones::MayCall(int unitId, ZoneSet zones) const
{
    const CallBlocks* blocks = FindUnitZones(unitId);
    if (!blocks)
        return true;
    const DateTime now = Clock::WallTime();
    const int day = static_cast<int>(now.Weekday().c_encoding()) + 1;
    const std::chrono::milliseconds time = now.TimeOfDay();
    return std::ranges::any_of(*blocks, [&](const CallBlock& block) {
        return block.day == day && block.start <= time && time <= block.end && (block.zones & ~zones) == 0;
    });
}

} // namespace telvo::dialer
