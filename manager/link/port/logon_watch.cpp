#include "manager/link/port/logon_watch.h"

namespace telvo::manager {

TLogonWatch::Step TLogonWatch::Refused(UnitId unit, bool ofLogon)
{
    const auto found = FUnits.find(unit);
    if (found != FUnits.end() && found->second == State::Reported)
        return Step::None;
    if (ofLogon)
        return Report(unit);
    if (found == FUnits.end()) {
        FUnits.emplace(unit, State::Relogging);
        return Step::Relogin;
    }
    // Requests that were sent before the logon are refused too, and prove nothing.
    return found->second == State::Relogged ? Report(unit) : Step::None;
}

TLogonWatch::Step TLogonWatch::ReloginHandled(UnitId unit, bool sent)
{
    const auto found = FUnits.find(unit);
    if (sent || found == FUnits.end() || found->second != State::Relogging)
        return Step::None;
    return Report(unit);
}

void TLogonWatch::LogonWritten(UnitId unit)
{
    if (const auto found = FUnits.find(unit); found != FUnits.end() && found->second == State::Relogging)
        found->second = State::Relogged;
}

TLogonWatch::Step TLogonWatch::Report(UnitId unit)
{
    FUnits.insert_or_assign(unit, State::Reported);
    return Step::Report;
}

} // namespace telvo::manager
