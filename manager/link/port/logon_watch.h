#pragma once

#include "manager/link/registers/unit_entry.h"

#include <map>

namespace telvo::manager {

/// Keeps a unit that refuses requests from drawing one logon after another. For the port thread.
///
/// The first refusal writes the unit's user name and password again; should the unit still refuse once they are
/// written, or refuse them, its session is told, once, until the unit answers a request again.
class TLogonWatch {
public:
    enum class Step { None, Relogin, Report };

    /// A refusal of one of the unit's requests. `ofLogon`: a write of its user name or password.
    Step Refused(UnitId unit, bool ofLogon);
    /// TM_RELOGIN was handled; `sent` is false when there was nothing to send.
    Step ReloginHandled(UnitId unit, bool sent);
    /// The user name and the password have both been written.
    void LogonWritten(UnitId unit);
    /// A request that is no logon was answered: the unit takes requests again.
    void Answered(UnitId unit) { FUnits.erase(unit); }
    void Forget(UnitId unit) { FUnits.erase(unit); }

private:
    enum class State { Relogging, Relogged, Reported };

    Step Report(UnitId unit);

    std::map<UnitId, State> FUnits;
};

} // namespace telvo::manager
