#pragma once

#include "manager/base/core/port_settings.h"
#include "manager/link/port/port_monitor.h"
#include "manager/link/registers/unit_entry.h"
#include "platform/serial/serial_line.h"

#include <mutex>
#include <vector>

namespace telvo::manager {

/// Whether a port is open, and for which sessions. For any thread.
class TPortAccess {
public:
    TPortAccess(TSerialLine& line, const TPortMonitor& monitor);

    /// An open line takes the new speed and flow control at once.
    void Configure(const TPortSettings& settings);

    /// Waits only for a line that has just been closed.
    bool Open();
    /// Does nothing while a session is attached.
    void Close();
    bool IsOpen() const;
    /// Whether `Close` would close it.
    bool IsUnused() const;
    /// When the device on the line that was opened last is ready to listen.
    Instant ReadyAt() const;

    /// Opens an enabled port for the unit's session.
    bool Attach(const POnlineUnit& unit);
    void Detach(const POnlineUnit& unit);
    int SessionCount() const;
    /// The one attached last.
    POnlineUnit CurrentUnit() const;
    /// Those attached, once each.
    std::vector<POnlineUnit> Units() const;
    /// Null unless it is attached.
    POnlineUnit FindUnit(UnitId id) const;

    /// What a device is given on either side of a change of the control signals: eight ticks of 55 ms.
    static constexpr std::chrono::milliseconds SettlingTime{440};

private:
    std::unique_lock<std::mutex> LockWhenOpenable();
    bool OpenLocked();

    TSerialLine& FLine;
    const TPortMonitor& FMonitor;
    mutable std::mutex FMutex;
    TPortSettings FSettings;
    std::vector<POnlineUnit> FSessions;
    bool FOpen = false;
    Instant FReadyAt;
    Instant FOpenableAt;
};

} // namespace telvo::manager
