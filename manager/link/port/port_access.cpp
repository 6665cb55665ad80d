#include "manager/link/port/port_access.h"

#include "manager/base/core/status_log.h"

#include <algorithm>

namespace telvo::manager {
namespace {

LineSettings LineSettingsOf(const TPortSettings& port)
{
    return {.baudRate = port.baudRate,
            .hardwareFlow = port.type == PortType::PhoneModem && port.flowControl,
            .raiseRtsOnOpen = port.type != PortType::RadioModem};
}

bool Succeeded(const Result<>& result)
{
    if (!result)
        AddStatusMessage(1, result.Message());
    return static_cast<bool>(result);
}

} // namespace

TPortAccess::TPortAccess(TSerialLine& line, const TPortMonitor& monitor) : FLine(line), FMonitor(monitor) {}

void TPortAccess::Configure(const TPortSettings& settings)
{
    const std::scoped_lock lock(FMutex);
    FSettings = settings;
    if (FOpen)
        Succeeded(FLine.Configure(LineSettingsOf(settings)));
}

bool TPortAccess::Open()
{
    const auto lock = LockWhenOpenable();
    return OpenLocked();
}

void TPortAccess::Close()
{
    const std::scoped_lock lock(FMutex);
    if (!FOpen || !FSessions.empty())
        return;
    FOpen = false;
    FLine.Close();
    FOpenableAt = Clock::After(2 * SettlingTime);
    FMonitor.ReportOpen(false);
}

bool TPortAccess::IsOpen() const
{
    const std::scoped_lock lock(FMutex);
    return FOpen;
}

bool TPortAccess::IsUnused() const
{
    const std::scoped_lock lock(FMutex);
    return FOpen && FSessions.empty();
}

Instant TPortAccess::ReadyAt() const
{
    const std::scoped_lock lock(FMutex);
    return FReadyAt;
}

bool TPortAccess::Attach(const POnlineUnit& unit)
{
    const auto lock = LockWhenOpenable();
    if (!FSettings.enabled || !OpenLocked())
        return false;
    FSessions.push_back(unit);
    return true;
}

void TPortAccess::Detach(const POnlineUnit& unit)
{
    const std::scoped_lock lock(FMutex);
    if (const auto found = std::ranges::find(FSessions, unit); found != FSessions.end())
        FSessions.erase(found);
}

int TPortAccess::SessionCount() const
{
    const std::scoped_lock lock(FMutex);
    return static_cast<int>(FSessions.size());
}

POnlineUnit TPortAccess::CurrentUnit() const
{
    const std::scoped_lock lock(FMutex);
    return FSessions.empty() ? nullptr : FSessions.back();
}

std::vector<POnlineUnit> TPortAccess::Units() const
{
    const std::scoped_lock lock(FMutex);
    std::vector<POnlineUnit> units;
    for (const POnlineUnit& unit : FSessions) {
        if (unit && std::ranges::count(units, unit) == 0)
            units.push_back(unit);
    }
    return units;
}

POnlineUnit TPortAccess::FindUnit(UnitId id) const
{
    const std::scoped_lock lock(FMutex);
    const auto found = std::ranges::find(FSessions, id, &TUnitEntry::Id);
    return found == FSessions.end() ? nullptr : *found;
}

std::unique_lock<std::mutex> TPortAccess::LockWhenOpenable()
{
    std::unique_lock lock(FMutex);
    while (!Clock::HasPassed(FOpenableAt)) {
        const Instant openable = FOpenableAt;
        lock.unlock();
        Clock::SleepUntil(openable);
        lock.lock();
    }
    return lock;
}

bool TPortAccess::OpenLocked()
{
    if (!FOpen) {
        if (!Succeeded(FLine.Open(FSettings.PortNumber(), LineSettingsOf(FSettings))))
            return false;
        FOpen = true;
        FReadyAt = Clock::After(SettlingTime);
    }
    FMonitor.ReportOpen(true);
    return true;
}

} // namespace telvo::manager
