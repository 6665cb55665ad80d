#pragma once

#include "manager/base/core/port_settings.h"
#include "manager/link/registers/register_map.h"
#include "manager/link/registers/request_queue.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace telvo::manager {

class TOnlineUnit;

/// Names a unit entry in messages. Positive, and never used twice in a process.
using UnitId = int;

/// The queues of Comm 1 to Comm 5, which outlive every unit's connection. Null where there is no such port.
using PortQueues = std::array<TRequestQueue*, PortCount>;

enum class UnitState { Destroying, Creating, Offline, Disconnecting, Connecting, Online };

/// "Offline", "Connecting" and so on.
QString UnitStateName(UnitState state);

/// What threads share of an open unit. Requests and polls hold it, so it may outlive the unit's session and end on
/// any thread. Safe from any thread, except where the main thread is named.
class TUnitEntry : public std::enable_shared_from_this<TUnitEntry> {
    struct Key {};

public:
    /// An entry in the state `Creating`, on no port.
    static POnlineUnit Create(int unitNumber, const PortQueues& ports);
    TUnitEntry(Key, int unitNumber, const PortQueues& ports);

    UnitId Id() const { return FId; }
    TTelvoMap& Map() { return FMap; }
    const TTelvoMap& Map() const { return FMap; }

    /// For log lines. The session keeps it the same as the unit table's.
    QString Name() const;
    void SetName(const QString& name);

    /// 0..4; any other number means that the unit is on no port.
    int PortIndex() const { return FPortIndex; }
    void SetPortIndex(int index) { FPortIndex = index; }
    int SlaveAddress() const { return FSlaveAddress; }
    void SetSlaveAddress(int address) { FSlaveAddress = address; }
    UnitState State() const { return FState; }
    void SetState(UnitState state) { FState = state; }
    /// The carrier of the telephone call that the unit's session is on has gone. The port's thread sets it, so that
    /// a wait which pumps no messages sees it too; a connect clears it.
    bool CallEnded() const { return FCallEnded; }
    void SetCallEnded(bool ended) { FCallEnded = ended; }

    /// Where the unit's requests go. Null unless it is `Connecting` or `Online`, and on a port.
    TRequestQueue* Queue() const;

    /// Null once the entry is closed. Main thread.
    TOnlineUnit* Session() const { return FSession; }
    void SetSession(TOnlineUnit* session) { FSession = session; }

    /// Ends the unit for good: the state is `Destroying`, the session is forgotten, and the unit's table leaves the
    /// data exchange library. Main thread, before its last holder there lets go.
    void Close();

private:
    const UnitId FId;
    const PortQueues FPorts;
    mutable std::mutex FNameMutex;
    QString FName;
    std::atomic<int> FPortIndex = -1;
    std::atomic<int> FSlaveAddress = 0;
    std::atomic<UnitState> FState = UnitState::Creating;
    std::atomic<bool> FCallEnded = false;
    TOnlineUnit* FSession = nullptr;
    TTelvoMap FMap;
};

} // namespace telvo::manager
