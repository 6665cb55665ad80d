// A unit's life, its sessions and its register waits.

#include "manager/link/session/online_unit.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/application.h"
#include "manager/base/core/conversions.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "manager/link/session/connector.h"
#include "manager/link/session/open_units.h"
#include "platform/core/file_names.h"

#include <map>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto RecheckInterval = 10ms;

std::chrono::milliseconds OrBudget(std::chrono::milliseconds timeout, int portIndex)
{
    return timeout == PortTimeout ? PortBudget(portIndex) : timeout;
}

} // namespace

std::shared_ptr<TOnlineUnit> SessionOf(const POnlineUnit& unit)
{
    return unit && unit->Session() ? unit->Session()->shared_from_this() : nullptr;
}

TOnlineUnit::TOnlineUnit(TOpenUnits& owner, const UnitRow& row)
    : FOwner(owner),
      FEntry(TUnitEntry::Create(row.number, owner.Lines().Queues())),
      FSubscriptions(FEntry, owner.Lines().Polling()),
      FUnitNumber(row.number),
      FUnitIdText(row.phoneNum),
      FUsesAnyModem(row.portNum == AnyModemPort),
      FCreatedAt(Clock::WallTime())
{
    const QString where = IsCaller() ? QString(" on comm %1").arg(row.portNum + 1) : QString();
    AddStatusMessage(2, "Opening '" + row.description + "'" + where + ".");
    FEntry->SetName(row.description);
    FEntry->SetSlaveAddress(row.slaveId);
    FEntry->SetPortIndex(row.portNum);
    FEntry->SetSession(this);
    FEntry->SetState(UnitState::Offline);
}

bool TOnlineUnit::LoadUnit()
{
    const std::optional<UnitRow> row = FOwner.Database().FindUnit(FUnitNumber);
    if (!row) {
        AddStatusMessage(1, "Unit '" + Name() + "' Not Found in Database!");
        return FRegisterDataLoaded = false;
    }
    const QString path = PrepareCachePath(*row);
    const Result<> loaded = Map().LoadRegisterCache(path);
    FRegisterDataLoaded = static_cast<bool>(loaded);
    if (loaded)
        AddStatusMessage(1, "Register data loaded from '" + path + "'");
    // A missing file has been reported as such; one that is there says why it was not taken.
    else if (FileExists(path))
        AddStatusMessage(1, loaded.Message());
    Map().PublishDataPoints();
    ReadModuleTypes();
    emit FOwner.UnitLoaded(FEntry);
    return FRegisterDataLoaded;
}

QString TOnlineUnit::PrepareCachePath(const UnitRow& row)
{
    FDirectory = row.dir;
    const bool hasFolder = IsUnitDir(FDirectory) && FolderExists(FDirectory);
    if (!hasFolder || !FileExists(JoinPath(FDirectory, RegisterCacheName)))
        AddStatusMessage(1, "Unit File Missing");
    if (!hasFolder) {
        AddStatusMessage(1, "Unit Directory Missing");
        FDirectory =
            TdmUnitDB::CreateUnitDir(WorkingDirectory() + QString::number(FUnitNumber) + "_" + AlphaNumOnly(Name()));
        LogFailure(FOwner.Database().ChangeUnit(FUnitNumber, {{unit_field::Dir, FDirectory}}));
    }
    return JoinPath(IsUnitDir(FDirectory) ? FDirectory : Settings().database.folder, RegisterCacheName);
}

void TOnlineUnit::SaveCache(const QString& path)
{
    // A file that could not be read may still be worth something; a map that was never filled is not.
    const bool complete = Map().SeedCount() <= 0 && (Map().Seeded() || !FileExists(path));
    if (!FRegisterDataLoaded && !complete)
        AddStatusMessage(1, "Register data not saved because initial verification not completed!");
    else if (const Result<> saved = Map().SaveRegisterCache(path))
        AddStatusMessage(1, "Register data saved to '" + path + "'");
    else
        AddStatusMessage(1, "Register data not saved to '" + path + "': " + saved.Message());
}

void TOnlineUnit::Destroy()
{
    FEntry->SetState(UnitState::Destroying);
    FOnlineSessions = FOfflineSessions = 0;
    FSubscriptions.UnsubscribeAllUafs();
    if (const std::optional<UnitRow> row = FOwner.Database().FindUnit(FUnitNumber))
        SaveCache(PrepareCachePath(*row));
    emit FOwner.UnitClosing(FEntry);
    // Clients keep the shared table after the manager has let go of it.
    SetUnitState(Map().UnitNumber(), 0);
    FEntry->Close();
}

void TOnlineUnit::SetState(UnitState state)
{
    if (State() == UnitState::Destroying)
        return;
    FEntry->SetState(state);
    emit FOwner.ListChanged();
}

void TOnlineUnit::PublishState() const
{
    // The number may be that of a unit which was opened since.
    if (State() != UnitState::Destroying)
        SetUnitState(Map().UnitNumber(), FOnlineSessions > 0 ? 1 : 0);
}

bool TOnlineUnit::OpenSession(bool quiet, const Credentials& logon)
{
    AddStatusMessage(5, "Trying to open online session to '" + Name() + QString("' on comm %1.").arg(PortIndex() + 1));
    if (State() != UnitState::Offline && State() != UnitState::Online) {
        const QString text =
            "'" + Name() +
            "' is not in the correct state to establish a connection.  Attempt aborted, please try again.";
        if (quiet)
            AddStatusMessage(1, text);
        else
            PostMessageBox(text, 30s, BoxButton::Ok, BoxType::Error);
        return false;
    }

    if (FOnlineSessions > 0) {
        ++FOnlineSessions;
        AddStatusMessage(1, "Opened new online session with '" + Name() + "'.");
    } else {
        FLogon = logon;
        TConnector(*this).Connect(quiet, logon);
    }
    PublishState();
    if (FOnlineSessions == 0)
        return false;
    emit FOwner.OnlineSessionOpened(FEntry);
    return true;
}

void TOnlineUnit::CloseSession()
{
    if (State() != UnitState::Online) {
        AddStatusMessage(1, "No online session with '" + Name() + "' open.");
    } else if (FOnlineSessions > 1) {
        --FOnlineSessions;
        AddStatusMessage(1, "Closed online session with '" + Name() + "'.");
    } else {
        TConnector(*this).Disconnect();
    }
    // A command that was left in the cache would be carried out at the next connect.
    Map()[reg::RunDiagnostic].DiscardWrite();
    PublishState();
}

void TOnlineUnit::CloseOfflineSession()
{
    if (FOfflineSessions == 0)
        return;
    --FOfflineSessions;
    if (SessionCount() == 0 && State() == UnitState::Offline)
        TConnector(*this).EndOffline();
}

void TOnlineUnit::CloseAllSessions()
{
    if (State() == UnitState::Connecting)
        AbortConnect();
    if (FUnitWindow != NoWindow) {
        SendTo(FUnitWindow, {WM_CLOSE_UNIT_FORMS, 1, 1});
    } else {
        while (FOfflineSessions > 0)
            CloseOfflineSession();
    }
    while (State() == UnitState::Online)
        CloseSession();
}

void TOnlineUnit::AbortConnect()
{
    FAbort = true;
    if (IsPortIndex(PortIndex()))
        FOwner.Lines().Port(PortIndex()).Post({TM_CLEAR_PORT_QUEUE, FEntry->Id(), 0});
}

bool TOnlineUnit::Await(const std::function<bool()>& done, std::chrono::milliseconds timeout, Pump pump)
{
    const std::shared_ptr<TOnlineUnit> keptAlive = shared_from_this();
    bool isDone = false;
    const auto isOver = [&] { return (isDone = isDone || done()) || !CanTransact(); };
    if (pump == Pump::Nothing) {
        for (const Instant deadline = Clock::After(timeout); !isOver() && !Clock::HasPassed(deadline);)
            Clock::Sleep(RecheckInterval);
    } else {
        PumpOptions options = pump == Pump::All ? PumpOptions() : SelectivePump();
        options.recheckEvery = RecheckInterval;
        PumpUntil(isOver, timeout, options);
    }
    return isDone && CanTransact();
}

void TOnlineUnit::Pause(std::chrono::milliseconds duration, Pump pump)
{
    Await([] { return false; }, duration, pump);
}

bool TOnlineUnit::AwaitRead(int index, std::chrono::milliseconds timeout, Pump pump, const bool& cancelled)
{
    const POnlineUnit keptAlive = FEntry;
    const TRegClass& item = Map()[index];
    bool answered = false;
    const auto isOver = [&] {
        if (item.ReadQueued())
            return cancelled;
        answered = !item.Outstanding();
        // A poll may have queued the next read between these two looks.
        return answered || !item.ReadQueued();
    };
    return Await(isOver, timeout, pump) && answered;
}

bool TOnlineUnit::ReadAndWait(int index, Pump pump, std::chrono::milliseconds timeout)
{
    if (!TTelvoMap::HasRegister(index))
        return false;
    Map()[index].QueueUrgentRead();
    return AwaitRead(index, OrBudget(timeout, PortIndex()), IsCaller() ? Pump::Nothing : pump, false);
}

bool TOnlineUnit::WaitForWrite(int index, Pump pump, std::chrono::milliseconds timeout)
{
    if (!TTelvoMap::HasRegister(index))
        return false;
    // A refused write stays pending. Whether the register is outstanding says nothing here, as every poll makes it so.
    return Await([&item = Map()[index]] { return !item.WritePending(); }, OrBudget(timeout, PortIndex()), pump);
}

bool TOnlineUnit::DownloadEventLog(const EventLogOptions& options)
{
    AddStatusMessage(5, Name() + ": Retrieving Event Log");
    TLogDownloads* const downloads = FOwner.LogDownloads();
    return downloads && downloads->DownloadEventLog(POnlineUnit(FEntry), options);
}

bool TOnlineUnit::DownloadDataLog(bool quiet)
{
    const std::shared_ptr<TOnlineUnit> keptAlive = shared_from_this();
    const auto show = [quiet](const QString& text) {
        TimedMessageBox(text, quiet ? 2s : NoTimeout, BoxButton::Ok, BoxType::Error);
    };
    if (!ReadAndWait(reg::DataLogRecordsUsed)) {
        show("Unable to query histview.");
        return false;
    }
    if (Map()[reg::DataLogRecordsUsed].AsInteger() == 0) {
        show("Histview empty!");
        return true;
    }
    TLogDownloads* const downloads = FOwner.LogDownloads();
    return downloads && downloads->DownloadDataLog(FEntry, quiet);
}

void TOnlineUnit::ReadModuleTypes()
{
    FModuleTypes = Map().CurrentModuleTypes();
    Map().ApplyModuleTypes(FModuleTypes);
}

int TOnlineUnit::FindUser(const QString& userName) const
{
    for (const int user : reg::Users.Elements()) {
        if (Map()[reg::UserUsername(user)].AsString() == userName)
            return user;
    }
    return -1;
}

bool TOnlineUnit::CheckFirmware(float minimumComm, float minimumControl) const
{
    if (Map()[reg::CommRomVersion].AsFloat() >= minimumComm &&
        Map()[reg::ControlRomVersion].AsFloat() >= minimumControl)
        return true;
    AddStatusMessage(8, Name() + ": Firmware version check failed.");
    return false;
}

QString CompilerResultText(int code)
{
    static const std::map<int, QString> texts{{0, "Syntax Error"},
                                              {1, "Semicolon Expected"},
                                              {2, "Unbalanced Braces"},
                                              {3, "Parentheses Expected"},
                                              {4, "While Expected"},
                                              {5, "Quote Expected"},
                                              {6, "Variable Not Found"},
                                              {7, "Too Many Variables Defined, (limit is 1024)"},
                                              {8, "Bracket Expected"},
                                              {9, "File Too Big"},
                                              {10, "Reserved Word Declared as Variable"},
                                              {11, "Division by Zero"},
                                              {15, "End of file not found"},
                                              {32, "No result returned from compiler!"},
                                              {37, "C Upload Failed!"},
                                              {48, "No Errors"}};
    const auto found = texts.find(code);
    return found != texts.end() ? found->second : QString("%1 returned from compiler.").arg(code);
}

} // namespace telvo::manager
