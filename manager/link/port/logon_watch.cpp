#include "manager/link/port/logon_watch.h"

namespace telvo::manager {
namespace {

/// The unit's levels from "Status Only" to its back door; 0 denies access.
constexpr int LowestGranted = 1;
constexpr int HighestGranted = 5;

} // namespace

TLogonWatch::Kind TLogonWatch::KindOf(bool isWrite, int registerIndex)
{
    if (isWrite)
        return registerIndex == reg::CurrentUsername || registerIndex == reg::CurrentPassword ? Kind::Logon
                                                                                              : Kind::Write;
    if (registerIndex == reg::CurrentAccessLevel)
        return Kind::AccessLevel;
    return registerIndex == reg::PasswordsEnabled ? Kind::PasswordsEnabled : Kind::Other;
}

TLogonWatch::Step TLogonWatch::Refused(UnitId unit, Kind kind, int registerIndex)
{
    if (kind == Kind::Write) {
        // Sent again after a logon that took, and still refused: the unit does not take this write at all.
        const auto [write, first] = FRefusedWrites[unit].try_emplace(registerIndex, false);
        if (!first && write->second)
            return Step::None;
    }
    const auto found = FUnits.find(unit);
    if (found != FUnits.end() && found->second == State::Reported)
        return Step::None;
    // A unit that refuses the logon itself cannot be logged on by sending it again. One that will not even say
    // whether passwords are on leaves the map thinking them off, and each new try would only ask again.
    if (kind != Kind::Other && kind != Kind::Write)
        return Report(unit);
    if (found != FUnits.end() && (found->second == State::Relogging || kind == Kind::Write))
        return Step::None;
    FUnits.insert_or_assign(unit, State::Relogging);
    return Step::Relogin;
}

TLogonWatch::Step TLogonWatch::Answered(UnitId unit, Kind kind, int registerIndex, int accessLevel)
{
    if (kind == Kind::Write)
        if (const auto writes = FRefusedWrites.find(unit); writes != FRefusedWrites.end())
            writes->second.erase(registerIndex);
    const auto found = FUnits.find(unit);
    if (found == FUnits.end())
        return Step::None;
    if (found->second == State::Relogging) {
        // Requests sent before the new logon prove nothing: the access level that it gave decides.
        if (kind != Kind::AccessLevel)
            return Step::None;
        if (accessLevel < LowestGranted || accessLevel > HighestGranted)
            return Report(unit);
        found->second = State::Renewed;
        for (auto& [write, renewed] : FRefusedWrites[unit])
            renewed = true;
        return Step::Resend;
    }
    if (kind != Kind::Other && kind != Kind::Write) {
        // A unit without a logon answers these too.
        return Step::None;
    }
    FUnits.erase(found);
    return Step::None;
}

void TLogonWatch::ReloginHandled(UnitId unit, bool sent)
{
    // The read of "Passwords Enabled" that the port queues instead lets the next refusal send a logon.
    if (!sent)
        FUnits.erase(unit);
}

void TLogonWatch::Forget(UnitId unit)
{
    FUnits.erase(unit);
    FRefusedWrites.erase(unit);
}

void TLogonWatch::AccessLevelLost(UnitId unit)
{
    if (const auto found = FUnits.find(unit); found != FUnits.end() && found->second == State::Relogging)
        FUnits.erase(found);
}

TLogonWatch::Step TLogonWatch::Report(UnitId unit)
{
    FUnits.insert_or_assign(unit, State::Reported);
    return Step::Report;
}

} // namespace telvo::manager
