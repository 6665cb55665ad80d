#pragma once

#include "manager/link/registers/unit_entry.h"

#include <map>

namespace telvo::manager {

/// Keeps a unit that refuses requests from drawing one logon after another. For the port thread.
///
/// The first refusal writes the unit's user name and password again, and reads the access level that this gives.
/// When the unit grants none, or refuses the logon, its session is told, once, until the unit answers a request that
/// it would refuse without a logon. When it grants one, the session is told to send the writes that were refused
/// meanwhile. A write that the unit refuses again once a logon has taken after its first refusal is not the logon's
/// doing: it stays pending rather than drawing another, until the unit takes a write of that register. What answered
/// reads show of the logon does not change that. A unit that merely lacks a register gets its logon written again,
/// as before, and grants the same access.
class TLogonWatch {
public:
    enum class Step { None, Relogin, Report, Resend };
    /// A write of the user name or password, a read of the access level or of "Passwords Enabled", any other write,
    /// or any other request.
    enum class Kind { Logon, AccessLevel, PasswordsEnabled, Write, Other };

    static Kind KindOf(bool isWrite, int registerIndex);

    Step Refused(UnitId unit, Kind kind, int registerIndex);
    /// `accessLevel` is only for `Kind::AccessLevel`.
    Step Answered(UnitId unit, Kind kind, int registerIndex, int accessLevel);
    /// TM_RELOGIN was handled; `sent` is false when the map had passwords off, and nothing was sent.
    void ReloginHandled(UnitId unit, bool sent);
    void Forget(UnitId unit);
    /// A read of the access level that will not be answered: dropped, or purged. Without its answer a new logon
    /// would wait for good, and the unit's next refusal is to try again.
    void AccessLevelLost(UnitId unit);

private:
    enum class State { Relogging, Renewed, Reported };

    Step Report(UnitId unit);

    std::map<UnitId, State> FUnits;
    /// Per unit, the registers of writes refused since the unit last took one, each with whether a logon has taken
    /// since its refusal.
    std::map<UnitId, std::map<int, bool>> FRefusedWrites;
};

} // namespace telvo::manager
