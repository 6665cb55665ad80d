#include "manager/link/port/modbus_port.h"

#include "platform/messages/message_window.h"

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

/// Says only that there may be new work.
constexpr MessageNumber WakeMessage = msg::FirstPrivate;
/// The command of the "Run Diagnostic" register that ends the unit's session.
constexpr char LogoutCommand = static_cast<char>(170);

std::optional<UnitId> IdOf(const POnlineUnit& unit)
{
    return unit ? std::optional(unit->Id()) : std::nullopt;
}

} // namespace

TModbusPort::TModbusPort(TSerialLine& line) : FSerialLine(line) {}

TModbusPort::~TModbusPort()
{
    Terminate();
    if (FThread.joinable())
        FThread.join();
    FSerialLine.Close();
}

void TModbusPort::Start()
{
    FThread = std::thread(&TModbusPort::Execute, this);
}

void TModbusPort::Post(Message message)
{
    if (message.number == TM_REPORT_SLAVE_ID)
        ++FIdentifications;
    FMessages.Post(std::move(message));
}

void TModbusPort::Terminate()
{
    FLine.Stop();
    Post({TM_TERMINATE});
}

bool TModbusPort::AttachSession(const POnlineUnit& unit, bool hadCarrier)
{
    // Before the session is there, so that the thread's first look at the carrier knows of it.
    if (hadCarrier)
        FCarrierAtConnect = true;
    const bool attached = FAccess.Attach(unit);
    if (attached) {
        Wake();
    } else {
        // The next session's call is another one.
        FCarrierAtConnect = false;
        FAccess.Close();
    }
    return attached;
}

modbus::SlaveId TModbusPort::LastSlaveId() const
{
    const std::scoped_lock lock(FSlaveIdMutex);
    return FSlaveId;
}

bool TModbusPort::QueueRead(const RegisterTarget& target, ReadKind kind)
{
    const PRequest request = Prepare({.frame = modbus::ReadRequest(target.slaveAddress, target.address, target.length),
                                      .unit = target.unit,
                                      .registerIndex = target.index,
                                      .background = kind == ReadKind::Background});
    const bool replaced = FQueues.AddRead(request, kind == ReadKind::Urgent);
    Wake();
    return replaced;
}

bool TModbusPort::QueueWrite(const RegisterTarget& target, ByteSpan value, bool writeWasPending)
{
    const PRequest request = Prepare({.frame = modbus::WriteRequest(target.slaveAddress, target.address, value),
                                      .unit = target.unit,
                                      .registerIndex = target.index});
    const bool replaced = FQueues.AddWrite(request, writeWasPending);
    Wake();
    return replaced;
}

void TModbusPort::SendGatheredWrites()
{
    FQueues.AddGatheredWrites();
    Wake();
}

void TModbusPort::QueueFileRead(WindowHandle window, const POnlineUnit& unit, int file, int record, int byteCount)
{
    const QByteArray frame = modbus::FileReadRequest(unit->SlaveAddress(), file, record, byteCount);
    QueueFileRequest({.frame = frame, .unit = unit, .window = window}, byteCount);
}

void TModbusPort::QueueFileWrite(WindowHandle window, const POnlineUnit& unit, int file, int record,
                                 QByteArrayView data)
{
    const QByteArray frame = modbus::FileWriteRequest(unit->SlaveAddress(), file, record, data);
    QueueFileRequest({.frame = frame, .unit = unit, .window = window}, data.size());
}

void TModbusPort::CancelFileRequests(int file, const POnlineUnit& unit)
{
    CancelFileRequestsIf(
        [&](const TModbusRequest& request) { return request.unit == unit && modbus::FileOf(request.frame) == file; });
}

void TModbusPort::CancelFileRequests(WindowHandle window)
{
    CancelFileRequestsIf([&](const TModbusRequest& request) { return request.window == window; });
}

void TModbusPort::CancelFileRequestsIf(const std::function<bool(const TModbusRequest&)>& matches)
{
    // In the order in which a request travels, so that it cannot slip between the two.
    for (const Queue queue : {Queue::HighPriority, Queue::InFlight})
        FQueues.RemoveIf(queue,
                         [&](const TModbusRequest& request) { return request.IsFileRequest() && matches(request); });
}

void TModbusPort::PurgeNormalQueue(const POnlineUnit& unit)
{
    Purge(Queue::Normal, IdOf(unit));
}

void TModbusPort::PurgeBackgroundQueue(const POnlineUnit& unit)
{
    Purge(Queue::Background, IdOf(unit));
}

void TModbusPort::Execute()
{
    FBusy = false;
    FEvents.PortInitialized.Set();
    while (!FLine.IsStopped()) {
        if (const std::optional<Message> message = FMessages.Take()) {
            Handle(*message);
            continue;
        }
        const std::chrono::milliseconds idle = Work();
        FMonitor.PostStatistics();
        if (idle > 0ms)
            FMessages.Wait(idle);
    }
    PurgeAllQueues(std::nullopt);
    FAccess.Close();
    FEvents.ThreadDone.Set();
}

std::chrono::milliseconds TModbusPort::Work()
{
    if (FAccess.SessionCount() == 0)
        return Forever;
    const bool callEnded = CallHasEnded();
    const std::chrono::milliseconds untilRates = FMonitor.UpdateRates();
    if (callEnded) {
        // Until its sessions end, whatever is queued for a call that has gone is dropped as the first purge's was,
        // which ends the waits for it: a poll, a client's read, a write, a logon.
        for (const POnlineUnit& unit : FAccess.Units())
            PurgeAllQueues(unit->Id());
    }
    NoteQueueLengths();
    if (callEnded)
        return untilRates;

    FTransactions.PauseUntil(FAccess.ReadyAt());
    if (const std::chrono::milliseconds pause = FTransactions.PauseLeft(); pause > 0ms)
        return std::min(pause, untilRates);
    return FLine.IsOpen() && FTransactions.RunNext() ? 0ms : untilRates;
}

bool TModbusPort::CallHasEnded()
{
    // A line without the signal, or a modem that never raises it, leaves the sessions as they were.
    if (FSettings.type != PortType::PhoneModem || !FSerialLine.HasSignals())
        return false;
    if (FCarrierAtConnect.exchange(false))
        FCarrierSeen = true;
    if (FCallEnded)
        return true;
    if (FSerialLine.Signals().dcd) {
        FCarrierSeen = true;
        return false;
    }
    if (!FCarrierSeen)
        return false;
    FCallEnded = true;
    // Nothing more can come from the call that ended, and the next one may reach another unit of the same slave.
    FTransactions.ForgetOwed();
    for (const POnlineUnit& unit : FAccess.Units()) {
        // Ahead of the purge, so that a wait which sees its request go knows why.
        unit->SetCallEnded(true);
        // What is queued would only wait for replies that cannot come.
        PurgeAllQueues(unit->Id());
        unit->Map().NotifyCallEnded();
    }
    return true;
}

void TModbusPort::NoteQueueLengths()
{
    FMonitor.Note(WM_STAT_NORMAL_QUEUE, FQueues.Count(Queue::Normal));
    FMonitor.Note(WM_STAT_BACKGROUND_QUEUE, FQueues.Count(Queue::Background));
    FMonitor.Note(WM_STAT_HIGH_QUEUE, FQueues.Count(Queue::HighPriority));
}

void TModbusPort::Handle(const Message& message)
{
    const auto unit = static_cast<UnitId>(message.wParam);
    switch (message.number) {
    case WakeMessage:
        FWakePosted = false;
        break;
    case TM_PORT_OPEN:
        OpenPort();
        FEvents.PortInitialized.Set();
        break;
    case TM_PORT_CLOSE:
        ClosePort();
        FEvents.PortInitialized.Set();
        break;
    case TM_PORT_CONFIG:
        if (const auto* settings = message.Record<TPortSettings>())
            Configure(*settings);
        FEvents.PortInitialized.Set();
        break;
    case TM_SNOOP:
        FMonitor.SetSnooping(message.wParam == 1);
        break;
    case TM_STATS_OFF:
        FMonitor.SetStatisticsOn(false);
        break;
    case TM_STATS_ON:
        FMonitor.SetStatisticsOn(true);
        FMonitor.PostAllNext();
        break;
    case TM_RESET_STATS:
        FMonitor.ResetStatistics();
        FMonitor.PostAllNext();
        break;
    case TM_CLEAR_PORT_QUEUE:
        PurgeAllQueues(unit == 0 ? std::nullopt : std::optional(unit));
        if (message.lParam == 1)
            FEvents.PortQueueCleared.Set();
        break;
    case TM_END_SESSION:
        EndSession(unit, message.lParam);
        break;
    case TM_RELOGIN:
        Relogin(unit);
        break;
    case TM_REPORT_SLAVE_ID:
        ReportSlaveId(static_cast<int>(message.wParam));
        break;
    case TM_TERMINATE:
        FLine.Stop();
        break;
    default:
        break;
    }
}

void TModbusPort::Configure(const TPortSettings& settings)
{
    if (!settings.enabled || settings.portIndex != FSettings.portIndex || settings.baudRate != FSettings.baudRate)
        ClosePort();
    FSettings = settings;
    // Whether the line echoes was heard with the old settings: a flush or keying now may remove the echo.
    FLine.ForgetEcho();
    FPacketRetries = settings.packetRetries;
    FMonitor.SetPortIndex(settings.portIndex);
    FMonitor.ResetStatistics();
    FAccess.Configure(settings);
}

void TModbusPort::OpenPort()
{
    if (!FAccess.Open())
        return;
    FTransactions.ForgetOwed();
    FLine.ForgetEcho();
    FTransactions.PauseUntil(FAccess.ReadyAt());
    FLine.Pause(FTransactions.PauseLeft());
}

void TModbusPort::ClosePort()
{
    if (!FAccess.IsUnused())
        return;
    FLine.Pause(TPortAccess::SettlingTime);
    FAccess.Close();
    FTransactions.ForgetOwed();
}

void TModbusPort::EndSession(UnitId id, MessageParam how)
{
    PurgeAllQueues(id);
    if (const POnlineUnit unit = FAccess.FindUnit(id)) {
        // A call that has ended carries no logout, and its session ends all the same, whenever the carrier went.
        const bool logsOut = (how == EndIfLoggedOut || how == EndAfterLogout) && !CallHasEnded();
        const bool loggedOut = logsOut && LogOut(unit);
        // A refused logout says nothing about the next session.
        FTransactions.Forget(id);
        if (how == EndIfLoggedOut && !loggedOut && !CallHasEnded())
            return;
        FAccess.Detach(unit);
        NoteQueueLengths();
        if (FAccess.IsUnused()) {
            // A telephone port stays open for the next call, whose line need not echo as this one's did.
            FLine.EmptyBuffers();
            FLine.ForgetEcho();
            FCarrierSeen = false;
            FCallEnded = false;
        }
        // The modem of a telephone port has yet to hang up.
        if (FSettings.type != PortType::PhoneModem)
            ClosePort();
    }
    FEvents.UnitDisconnected.Set();
}

bool TModbusPort::LogOut(const POnlineUnit& unit)
{
    const TRegClass& command = unit->Map()[reg::RunDiagnostic];
    FTransactions.PauseUntil(FAccess.ReadyAt());
    const bool answered = FTransactions.RunOnce(
        Prepare({.frame = modbus::WriteRequest(unit->SlaveAddress(), command.Address(), {&LogoutCommand, 1}),
                 .unit = unit,
                 .registerIndex = command.Index()}));
    Purge(Queue::Normal, unit->Id());
    return answered;
}

void TModbusPort::Relogin(UnitId id)
{
    const POnlineUnit unit = FAccess.FindUnit(id);
    if (!unit)
        return;
    TTelvoMap& map = unit->Map();
    const bool sent = map[reg::PasswordsEnabled].AsBoolean();
    if (sent) {
        for (const int index : {reg::CurrentUsername, reg::CurrentPassword}) {
            // A logon that is on its way is newer than the text that the unit acknowledged last.
            TRegClass& field = map[index];
            field.SetBytes(field.ConfigBytes());
        }
        // After the logon, as the unit logon reads it, to tell whether the logon was what the unit lacked.
        map[reg::CurrentAccessLevel].QueueRead();
    } else {
        // Passwords may have been switched on elsewhere; the next refusal then finds them on.
        map[reg::PasswordsEnabled].QueueRead();
    }
    FTransactions.ReloginHandled(id, sent);
}

void TModbusPort::ReportSlaveId(int slave)
{
    const auto keep = [this](const modbus::SlaveId& id) {
        const std::scoped_lock lock(FSlaveIdMutex);
        FSlaveId = id;
    };
    keep({});
    // Nobody can answer on a call that has ended; one that ends during the try is marked before the try is reported, so
    // that the identification does not try again.
    const bool attached = FAccess.SessionCount() > 0;
    if (!attached || !CallHasEnded()) {
        keep(FTransactions.ReportSlaveId(slave));
        if (attached)
            CallHasEnded();
    }
    --FIdentifications;
    FEvents.UnitIdCompleted.Set();
}

PRequest TModbusPort::Prepare(TModbusRequest request) const
{
    request.retriesLeft = FPacketRetries;
    return std::make_shared<TModbusRequest>(std::move(request));
}

void TModbusPort::QueueFileRequest(TModbusRequest request, qsizetype recordSize)
{
    if (recordSize < 0 || recordSize > modbus::MaxRecordSize) {
        PostTo(request.window, {WM_FILE_ERROR, 0, FileRequestFailed});
        return;
    }
    FQueues.AddFileRequest(Prepare(std::move(request)));
    Wake();
}

void TModbusPort::Purge(Queue queue, std::optional<UnitId> unit)
{
    const auto isChosen = [unit](const TModbusRequest& request) { return !unit || request.unit->Id() == *unit; };
    for (const PRequest& request : FQueues.RemoveIf(queue, isChosen)) {
        // Its window would wait on for replies that cannot come: it has no other word of the call.
        if (request->IsFileRequest() && request->unit->CallEnded())
            PostTo(request->window, {WM_FILE_ERROR, 0, FileRequestFailed});
        if (!request->IsRead())
            continue;
        request->Register().ReadDropped(request->Kind());
        if (!request->IsFileRequest() && request->registerIndex == reg::CurrentAccessLevel)
            FTransactions.Purged(request->unit->Id());
    }
    if (const int left = FQueues.Count(queue); left > 0)
        FMonitor.ReportError(PortError::RequestsLeft, left);
}

void TModbusPort::PurgeAllQueues(std::optional<UnitId> unit)
{
    for (const Queue queue : {Queue::Background, Queue::Normal, Queue::HighPriority, Queue::InFlight})
        Purge(queue, unit);
    // What the unit was sent before is no more to be waited for, and its next request is not to be doubted for it.
    if (unit)
        FTransactions.ForgetOwed(*unit);
    else
        FTransactions.ForgetOwed();
}

void TModbusPort::Wake()
{
    if (!FWakePosted.exchange(true))
        FMessages.Post({WakeMessage});
}

} // namespace telvo::manager
