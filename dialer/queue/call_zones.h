#pragma once

#include "kits/siren/call_blocks.h"

#include <QString>

#include <map>

namespace telvo::dialer {

/// When each unit's destinations may be called.
class TCallZones {
public:
    /// False, leaving the unit without blocks, when the text holds none.
    bool SetUnitZones(int unitId, const QString& callBlocks);
    bool RemoveUnitZones(int unitId) { return FBlocks.erase(unitId) > 0; }
    /// Null for a unit without blocks.
    const CallBlocks* FindUnitZones(int unitId) const;

    /// Whether a destination of these zones may be called now. Those of a unit without blocks always may.
    bool MayCall(int unitId, ZoneSet zones) const;

private:
    std::map<int, CallBlocks> FBlocks;
};

} // namespace telvo::dialer
