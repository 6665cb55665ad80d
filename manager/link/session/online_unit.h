#pragma once

#include "common/schemas/unit_schema.h"
#include "manager/link/registers/unit_entry.h"
#include "manager/link/session/subscriptions.h"
#include "platform/core/date_time.h"
#include "platform/messages/message.h"

#include <QString>

#include <bitset>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace telvo::manager {

class TOpenUnits;

/// The unit number of a caller that has not been identified, and its name.
inline constexpr int UnidentifiedCaller = -100;
inline constexpr auto UnknownUnitName = "<Unknown Unit>";

/// What the logon gave: one more than the unit's access level.
enum class Access { Unknown, Denied, StatusOnly, Operator, Programming, Administrator, Service };

struct Credentials {
    QString userName;
    QString password;
};

struct EventLogOptions {
    bool unattended = false;
    bool newEventsOnly = false;
    bool background = false;
};

/// What a register wait lets through: nothing, the system's own messages, or everything.
enum class Pump { Nothing, Selective, All };

/// As a time-out: what the unit's port needs for a request with all its retries.
inline constexpr std::chrono::milliseconds PortTimeout{0};

// Commands for a point's "Forced Status".
inline constexpr int UnforcePoint = 0;
inline constexpr int ForcePoint = 1;

/// An open unit: its sessions, its connection, and what is asked of it. `TOpenUnits` makes and frees it. For the main
/// thread.
///
/// A unit can be freed inside any wait that pumps. Keep its `POnlineUnit`, and take `SessionOf` for a piece of work:
/// that object stays safe to call, in the state `Destroying`, where every wait fails at once.
class TOnlineUnit : public std::enable_shared_from_this<TOnlineUnit> {
public:
    /// For the unit of a row; `UnidentifiedCaller` as its number stands for a caller.
    TOnlineUnit(TOpenUnits& owner, const UnitRow& row);
    TOnlineUnit(const TOnlineUnit&) = delete;
    TOnlineUnit& operator=(const TOnlineUnit&) = delete;

    TOpenUnits& Owner() const { return FOwner; }
    const POnlineUnit& Entry() const { return FEntry; }
    TTelvoMap& Map() const { return FEntry->Map(); }
    UnitState State() const { return FEntry->State(); }
    int UnitNumber() const { return FUnitNumber; }
    QString Name() const { return FEntry->Name(); }
    const QString& Directory() const { return FDirectory; }
    /// After the directory has been renamed.
    void SetDirectory(const QString& directory) { FDirectory = directory; }
    /// The telephone number; for an identified caller, its "Unit ID Number".
    const QString& UnitIdText() const { return FUnitIdText; }
    /// `AnyModemPort` until a connect has chosen one.
    int PortIndex() const { return FEntry->PortIndex(); }
    int SlaveAddress() const { return FEntry->SlaveAddress(); }
    bool RegisterDataLoaded() const { return FRegisterDataLoaded; }
    /// A connect has set the unit up as a new one.
    bool IdentityWritten() const { return FIdentityWritten; }
    void ClearIdentityWritten() { FIdentityWritten = false; }
    Access AccessCode() const { return FAccess; }
    /// The user who logged on, or -1 for a name that is not in the unit's table.
    int UserNumber() const { return FUserNumber; }
    DateTime OnlineSince() const { return FOnlineSince; }
    DateTime CreatedAt() const { return FCreatedAt; }
    int OnlineSessions() const { return FOnlineSessions; }
    int SessionCount() const { return FOnlineSessions + FOfflineSessions; }

    /// Gets WM_ALARM_STATE and WM_CLOSE_UNIT_FORMS; `NoWindow` while there is none.
    WindowHandle UnitWindow() const { return FUnitWindow; }
    void SetUnitWindow(WindowHandle window) { FUnitWindow = window; }

    /// Reads a connected caller's address and name, and becomes the unit of the table that has them. When there is
    /// none, `Name` is what the caller gave, or still `UnknownUnitName`.
    bool IdentifyCaller();

    // These pump, and fail when the unit is not connected, refuses, or does not answer in time. The read
    // of an unidentified caller does not pump.

    bool ReadAndWait(int index, Pump pump = Pump::Selective, std::chrono::milliseconds timeout = PortTimeout);
    bool WaitForWrite(int index, Pump pump = Pump::Selective, std::chrono::milliseconds timeout = PortTimeout);
    bool DownloadEventLog(const EventLogOptions& options);
    bool DownloadDataLog(bool quiet);

    /// Reshapes the I/O points after the modules' type registers as they stand.
    void ReadModuleTypes();
    const ModuleTypes& Modules() const { return FModuleTypes; }
    /// 0..63, or -1.
    int FindUser(const QString& userName) const;
    bool CheckFirmware(float minimumComm, float minimumControl) const;

    TSubscriptions& Subscriptions() { return FSubscriptions; }
    /// Writes a command to the point's "Forced Status".
    void SetIOPointForce(int point, int command);
    void ForceIOPoint(int point, float value);
    /// Changes one ladder bit after reading its word, pumping meanwhile. Nothing is written when that read fails,
    /// and `failed` is called. Changes that come during the wait follow in their order.
    void SetRegisterBit(const TUAF& point, bool on, std::function<void()> failed);

    /// As the last check found it in the unit's bitmap.
    bool IsAlarmActive(int alarm) const { return FAlarmStates.test(alarm); }
    void CheckAlarms();
    /// While the alarm waits to be handed to the dial-out server, each check reads its source's value too, so that
    /// the server is told the value of that time.
    void SetHandOffDue(int alarm, bool due) { FHandOffsDue.set(alarm, due); }

private:
    friend class TOpenUnits;
    friend class TConnector;
    friend class TIdentification;
    friend class TLogon;

    struct BitChange {
        int index = 0;
        int bit = 0;
        bool on = false;
        std::function<void()> failed;
    };

    bool LoadUnit();
    QString PrepareCachePath(const UnitRow& row);
    void SaveCache(const QString& path);
    void Destroy();

    bool OpenSession(bool quiet, const Credentials& logon);
    void CloseSession();
    void OpenOfflineSession() { ++FOfflineSessions; }
    void CloseOfflineSession();
    void CloseAllSessions();
    void AbortConnect();
    void SetState(UnitState state);
    void PublishState() const;

    bool IsCaller() const { return FUnitNumber == UnidentifiedCaller; }
    bool CanTransact() const { return State() >= UnitState::Connecting && !FAbort && !CallLost(); }
    /// The telephone call has ended by itself, and the unit is gone with it.
    bool CallLost() const { return FEntry->CallEnded(); }
    /// Until `done`, which is returned, or until the unit can no longer be talked to.
    bool Await(const std::function<bool()>& done, std::chrono::milliseconds timeout, Pump pump);
    /// Whether the read that is queued brings a value.
    bool AwaitRead(int index, std::chrono::milliseconds timeout, Pump pump, const bool& cancelled);
    void Pause(std::chrono::milliseconds duration, Pump pump = Pump::All);

    void OnRegisterRead(int index);
    /// The unit refuses requests for want of a logon: the operator, or else the session's own logon, logs on, and
    /// what the unit refused meanwhile is sent; or the operator is told what was not.
    void LogOnAgain();
    /// A logon took after the unit had refused requests: what it refused meanwhile is sent.
    void LoggedOnAgain();
    void TakeAlarmBitmap();
    void ReadAlarm(int alarm);
    void ReadNewAlarm(int alarm);

    TOpenUnits& FOwner;
    const POnlineUnit FEntry;
    TSubscriptions FSubscriptions;
    int FUnitNumber;
    QString FUnitIdText;
    QString FDirectory;
    const bool FUsesAnyModem;
    const DateTime FCreatedAt;
    DateTime FOnlineSince;
    int FOnlineSessions = 0;
    int FOfflineSessions = 0;
    WindowHandle FUnitWindow = NoWindow;
    Access FAccess = Access::Denied;
    int FUserNumber = 0;
    ModuleTypes FModuleTypes{};
    std::bitset<reg::Alarms.count> FAlarmStates;
    std::bitset<reg::Alarms.count> FHandOffsDue;
    std::deque<BitChange> FBitChanges;
    bool FRegisterDataLoaded = false;
    bool FIdentityWritten = false;
    bool FAbort = false;
    bool FCheckingAlarms = false;
    bool FLoggingOnAgain = false;
    /// The port's new logon took while the unit was connecting.
    bool FLoggedOnInConnect = false;
    /// Those of the connect, for a quiet logon.
    Credentials FLogon;
};

/// Null for null, and once the unit has been freed.
std::shared_ptr<TOnlineUnit> SessionOf(const POnlineUnit& unit);

/// What a result code of the unit's C compiler means.
QString CompilerResultText(int code);

} // namespace telvo::manager
