#include "manager/services/schedule/core/poll_runner.h"

namespace telvo::manager {

namespace {

/// Of the records that have been read.
constexpr int ResetCommand = 1;

bool ResetDataLog(TOnlineUnit& unit)
{
    TRegClass& reset = unit.Map()[reg::DataLogReset];
    reset.SetInteger(ResetCommand);
    if (unit.WaitForWrite(reg::DataLogReset))
        return true;
    // Left pending, it would reach the unit in some later session, with no download before it.
    reset.DiscardWrite();
    return false;
}

} // namespace

PollOutcome TPollRunner::RunPoll(const Poll& poll) const
{
    const POnlineUnit entry = units.OpenUnit(poll.unitNumber, OpenReason::Unattended, poll.logon);
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(entry);
    if (!unit)
        return {false, "Failed to login."};

    PollOutcome outcome{.succeeded = true};
    const auto step = [&](bool done, const char* success, const char* failure) {
        outcome.text += done ? success : failure;
        outcome.succeeded = outcome.succeeded && done;
        return done;
    };
    const auto report = [&](bool print, const QString& logger) {
        const TReportCells cells = takeReportCells();
        if (print && !cells.cells.isEmpty())
            printReport("Halvern Telvo 7000 " + logger + " '" + unit->Name() + "'", cells);
    };

    const PollActions& actions = poll.actions;
    if (actions.eventLog &&
        step(unit->DownloadEventLog({.unattended = true}), "Got Eventlog. ", "Failed to retrieve Eventlog."))
        report(actions.printEventLog, "Event Logger");
    if (actions.dataLog && outcome.succeeded &&
        step(unit->DownloadDataLog(true), "Got Datalog. ", "Failed to retrieve Datalog."))
        report(actions.printDataLog, "Data Logger");
    if (actions.reset && outcome.succeeded && unit->AccessCode() >= Access::Programming)
        step(ResetDataLog(*unit), "Datalog Reset.", "Failed to Reset Datalog.");
    if (actions.webStatus)
        step(updateWebStatus && updateWebStatus(entry), "Updated Web Status. ", "Failed to update Web Status.");

    units.CloseUnit(entry, OpenReason::Unattended);
    return outcome;
}

} // namespace telvo::manager
