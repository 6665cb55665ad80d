#pragma once

#include "manager/base/core/unit_database.h"
#include "manager/link/lines/lines.h"
#include "manager/link/session/online_unit.h"
#include "manager/link/session/session_dialogs.h"
#include "platform/messages/message_window.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace telvo::manager {

/// Who opens a unit. `Client` and `Unattended` connect quietly, `Offline` does not connect.
enum class OpenReason { Operator, Client, Unattended, CTools, LadderUpload, Offline };

/// Fetches a connected unit's logs. Both pump messages.
class TLogDownloads {
public:
    virtual ~TLogDownloads() = default;
    virtual bool DownloadEventLog(const POnlineUnit& unit, const EventLogOptions& options) = 0;
    virtual bool DownloadDataLog(const POnlineUnit& unit, bool quiet) = 0;
};

/// The list of open units. It hears every register read of theirs by itself. For the main thread, which must keep it
/// until every wait has unwound.
class TOpenUnits : public QObject {
    Q_OBJECT

public:
    TOpenUnits(TdmUnitDB& database, TLines& lines, TSessionDialogs& dialogs);
    /// Frees what is still open, without a word to the units.
    ~TOpenUnits() override;

    /// Counts a session, and connects for the first online one. Null when that fails, which the operator is told.
    /// `logon` serves the quiet reasons, and `portIndex` an `UnidentifiedCaller`. Pumps messages.
    POnlineUnit OpenUnit(int unitNumber, OpenReason reason, const Credentials& logon = {}, int portIndex = -1);
    /// Releases a session of that kind, and frees the unit with its last. Does nothing for null, or for a unit that
    /// was freed meanwhile. Pumps messages.
    void CloseUnit(const POnlineUnit& unit, OpenReason reason);
    /// Closes the unit's window and all its sessions, and frees it. A connect that is under way is aborted.
    void DisconnectUnit(const POnlineUnit& unit);
    /// Closes every unit, those on different ports side by side, and tells `showWaiting` what it waits for, or an
    /// empty text once it is done.
    void DisconnectAllUnits(const std::function<void(const QString&)>& showWaiting = {});

    /// In the order of opening.
    std::vector<POnlineUnit> Units() const;
    /// Null when it is not open. A caller is never found by its number.
    POnlineUnit FindOpenUnit(int unitNumber) const;
    /// For a message that names a unit.
    POnlineUnit FindById(UnitId id) const;
    /// -1 when it is not open.
    int IndexOfOpenUnit(const POnlineUnit& unit) const;

    TdmUnitDB& Database() const { return FDatabase; }
    TLines& Lines() const { return FLines; }
    TSessionDialogs& Dialogs() const { return FDialogs; }
    TLogDownloads* LogDownloads() const { return FLogDownloads; }
    void SetLogDownloads(TLogDownloads* downloads) { FLogDownloads = downloads; }

signals:
    /// A unit was opened, closed or identified, or has changed its state.
    void ListChanged();

    /// Its directory is known and its cache read: at opening, or when a caller was identified.
    void UnitLoaded(const telvo::manager::POnlineUnit& unit);
    /// For each online session, the first and later ones.
    void OnlineSessionOpened(const telvo::manager::POnlineUnit& unit);
    /// The unit's telephone call has ended by itself, and its online sessions are about to end: those who hold one
    /// let go of it.
    void CallEnded(const telvo::manager::POnlineUnit& unit);
    /// The connection is about to end: abort what waits on it, and take its alarms off the screen.
    void Disconnecting(const telvo::manager::POnlineUnit& unit);
    /// The unit is about to be freed; its session can still be asked for its number and directory. Must not pump.
    void UnitClosing(const telvo::manager::POnlineUnit& unit);

    /// The unit's directory is about to be renamed: close what is open in it. Must not pump.
    void UnitRenaming(const telvo::manager::POnlineUnit& unit);
    /// Its name has changed, and perhaps its directory.
    void UnitRenamed(const telvo::manager::POnlineUnit& unit);

    /// The alarm's bit in the unit's bitmap was set, or cleared.
    void AlarmRaised(const telvo::manager::POnlineUnit& unit, int alarm);
    void AlarmCleared(const telvo::manager::POnlineUnit& unit, int alarm);
    /// The alarm's "State" register was read.
    void AlarmStateRead(const telvo::manager::POnlineUnit& unit, int alarm);
    /// The bitmap of a unit with alarms was gone through: the moment to fetch its new events.
    void AlarmsChecked(const telvo::manager::POnlineUnit& unit);

private:
    std::shared_ptr<TOnlineUnit> CreateUnit(int unitNumber, int portIndex);
    void FreeIfUnused(const std::shared_ptr<TOnlineUnit>& unit);
    void Free(const std::shared_ptr<TOnlineUnit>& unit);
    bool ClosesOnItsOwnPort(const TOnlineUnit& unit) const;
    void RegisterNotification(const Message& message);
    /// Ends the online sessions of a unit whose call has gone, as if it had been disconnected.
    void EndLostCall(const std::shared_ptr<TOnlineUnit>& unit);

    TdmUnitDB& FDatabase;
    TLines& FLines;
    TSessionDialogs& FDialogs;
    TLogDownloads* FLogDownloads = nullptr;
    std::vector<std::shared_ptr<TOnlineUnit>> FUnits;
    TMessageWindow FWindow;
};

} // namespace telvo::manager
