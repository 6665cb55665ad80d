#pragma once

#include "manager/link/registers/unit_entry.h"

#include <map>

namespace telvo::manager {

/// Keeps a unit that refuses requests from drawing one logon after another. For the port thread.
///
/// The first refusal writes the unit's user name and password again, and reads the access level that this gives.
/// When the unit grants none, or refuses the logon, its session is told, once, until the unit answers a request that
/// it would refuse without a logon. A unit that merely lacks a register gets its logon written again, as before,
/// and grants the same access.
class TLogonWatch {
public:
    enum class Step { None, Relogin, Report };
    /// A write of the user name or password, a read of the access level or of "Passwords Enabled", or any other.
    enum class Kind { Logon, AccessLevel, PasswordsEnabled, Other };

    static Kind KindOf(bool isWrite, int registerIndex);

    Step Refused(UnitId unit, Kind kind);
    /// `accessLevel` is only for `Kind::AccessLevel`.
    Step Answered(UnitId unit, Kind kind, int accessLevel);
    /// TM_RELOGIN was handled; `sent` is false when the map had passwords off, and nothing was sent.
    void ReloginHandled(UnitId unit, bool sent);
    void Forget(UnitId unit) { FUnits.erase(unit); }
    /// A read of the access level that will not be answered: dropped, or purged. Without its answer a new logon
    /// would wait for good, and the unit's next refusal is to try again.
    void AccessLevelLost(UnitId unit);

private:
    enum class State { Relogging, Reported };

    Step Report(UnitId unit);

    std::map<UnitId, State> FUnits;
};

} // namespace telvo::manager
