#pragma once

#include "manager/base/core/named_events.h"
#include "manager/link/port/port_access.h"
#include "manager/link/port/transactions.h"

#include <atomic>
#include <thread>

namespace telvo::manager {

/// The lParam of TM_END_SESSION. Only a session that is counted down sets `NamedEvents::UnitDisconnected`.
enum SessionEnd : MessageParam {
    EndIfLoggedOut = 0, ///< Log out, and count down only when the unit answers.
    EndAfterLogout = 1, ///< Log out, and count down in any case.
    EndFailedConnect = 2,
    EndOfflineSession = 3
};

/// The Modbus master of one communication port, with its thread. Every method is safe from any thread, and none
/// waits for a transaction.
///
/// It is steered by the TM_ messages of private_messages.h, which name a unit by its id in wParam.
class TModbusPort final : public TRequestQueue {
public:
    /// `line` outlives the port. It is disabled until a TM_PORT_CONFIG says otherwise.
    explicit TModbusPort(TSerialLine& line);
    /// Ends the thread, cutting its waits short, and closes the line.
    ~TModbusPort() override;

    /// The main window gets WM_PORT_ messages, the port status window statistics and snooped bytes.
    void SetWindows(WindowHandle mainWindow, WindowHandle statusWindow)
    {
        FMonitor.SetWindows(mainWindow, statusWindow);
    }
    /// Starts the thread, once. It sets `NamedEvents::PortInitialized`.
    void Start();
    void Post(Message message);
    /// Ends the thread sooner than TM_TERMINATE does, by cutting its waits short.
    void Terminate();

    /// Opens the port if need be, and counts a session of the unit, until its TM_END_SESSION. False when the port is
    /// disabled or cannot be opened. Requests are sent only while a session is attached.
    ///
    /// `hadCarrier`: the telephone call that the session is on had its carrier when the modem connected it. A carrier
    /// that is gone by the time the thread first looks has then ended the call, as one that goes later does.
    bool AttachSession(const POnlineUnit& unit, bool hadCarrier = false);
    int SessionCount() const { return FAccess.SessionCount(); }
    bool HasSession(UnitId unit) const { return FAccess.FindUnit(unit) != nullptr; }
    /// The unit attached last, or null.
    POnlineUnit CurrentUnit() const { return FAccess.CurrentUnit(); }
    bool PortOpen() const { return FAccess.IsOpen(); }
    /// When any request was last answered. Full duplex reports no silence, so this is how to tell a dead line.
    Instant LastAnswer() const { return FMonitor.LastAnswer(); }
    /// For the modem of a telephone port, while no session is attached. The port alone opens and closes it.
    TSerialLine& Line() const { return FSerialLine; }

    /// Until the thread runs, and during an attempt to connect, which sets it to keep a second one out.
    bool Busy() const { return FBusy; }
    void SetBusy(bool busy) { FBusy = busy; }
    /// While a TM_REPORT_SLAVE_ID has yet to be done. Unlike the event, this is not shared with other ports.
    bool IsIdentifying() const { return FIdentifications > 0; }
    /// The answer to the last TM_REPORT_SLAVE_ID.
    modbus::SlaveId LastSlaveId() const;

    bool QueueRead(const RegisterTarget& target, ReadKind kind) override;
    bool QueueWrite(const RegisterTarget& target, ByteSpan value, bool writeWasPending) override;
    void GatherWrites() override { FQueues.GatherWrites(); }
    void SendGatheredWrites() override;
    /// `window` gets WM_FILE_RECORD with a `TFileRecordData`, or WM_FILE_ERROR, after which it cancels.
    /// A record has at most `modbus::MaxRecordSize` bytes.
    void QueueFileRead(WindowHandle window, const POnlineUnit& unit, int file, int record, int byteCount);
    /// `window` gets WM_FILE_RECORD or WM_FILE_DONE, as the file's number has it, or WM_FILE_ERROR.
    void QueueFileWrite(WindowHandle window, const POnlineUnit& unit, int file, int record, QByteArrayView data);
    void CancelFileRequests(int file, const POnlineUnit& unit);
    /// Those that report to this window, and not another's for the same file.
    void CancelFileRequests(WindowHandle window);
    /// Of all units when `unit` is null.
    void PurgeNormalQueue(const POnlineUnit& unit);
    void PurgeBackgroundQueue(const POnlineUnit& unit);

private:
    void Execute();
    /// Gives the time for which there is nothing more to do.
    std::chrono::milliseconds Work();
    void NoteQueueLengths();
    /// Whether the telephone call of the sessions that are attached has ended. The look that first finds its carrier
    /// gone purges their units' requests and tells their sessions, which is done once for a call.
    bool CallHasEnded();
    void Handle(const Message& message);
    void Configure(const TPortSettings& settings);
    void OpenPort();
    void ClosePort();
    void EndSession(UnitId id, MessageParam how);
    bool LogOut(const POnlineUnit& unit);
    void Relogin(UnitId id);
    void ReportSlaveId(int slave);

    PRequest Prepare(TModbusRequest request) const;
    void QueueFileRequest(TModbusRequest request, qsizetype recordSize);
    void CancelFileRequestsIf(const std::function<bool(const TModbusRequest&)>& matches);
    void Purge(Queue queue, std::optional<UnitId> unit);
    void PurgeAllQueues(std::optional<UnitId> unit);
    void Wake();

    TSerialLine& FSerialLine;
    NamedEvents FEvents;
    TMessageQueue FMessages;
    TRequestQueues FQueues;
    TPortMonitor FMonitor;
    TPortAccess FAccess{FSerialLine, FMonitor};
    std::atomic<int> FPacketRetries = TPortSettings().packetRetries;
    std::atomic<bool> FBusy = true;
    std::atomic<bool> FWakePosted = false;
    std::atomic<int> FIdentifications = 0;
    /// From `AttachSession`, for the thread's next look at the carrier.
    std::atomic<bool> FCarrierAtConnect = false;
    mutable std::mutex FSlaveIdMutex;
    modbus::SlaveId FSlaveId;

    // The port thread's own.
    TPortSettings FSettings;
    /// The call of the sessions that are attached has had a carrier, and has lost it. Both end with the last session.
    bool FCarrierSeen = false;
    bool FCallEnded = false;
    TFrameLine FLine{FSerialLine, FSettings, FMonitor};
    TTransactions FTransactions{FQueues, FLine, FSettings, FMonitor, FMessages};

    std::thread FThread;
};

} // namespace telvo::manager
