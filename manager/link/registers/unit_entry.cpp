#include "manager/link/registers/unit_entry.h"

#include <QStringList>

namespace telvo::manager {

namespace {

UnitId NextId()
{
    static std::atomic<UnitId> last = 0;
    return ++last;
}

} // namespace

QString UnitStateName(UnitState state)
{
    static const QStringList names{"Destroying", "Creating", "Offline", "Disconnecting", "Connecting", "Online"};
    return names.value(static_cast<int>(state));
}

POnlineUnit TUnitEntry::Create(int unitNumber, const PortQueues& ports)
{
    return std::make_shared<TUnitEntry>(Key{}, unitNumber, ports);
}

TUnitEntry::TUnitEntry(Key, int unitNumber, const PortQueues& ports)
    : FId(NextId()), FPorts(ports), FMap(*this, unitNumber)
{
}

QString TUnitEntry::Name() const
{
    const std::scoped_lock lock(FNameMutex);
    return FName;
}

void TUnitEntry::SetName(const QString& name)
{
    const std::scoped_lock lock(FNameMutex);
    FName = name;
}

TRequestQueue* TUnitEntry::Queue() const
{
    const int port = PortIndex();
    if (State() < UnitState::Connecting || port < 0 || port >= std::ssize(FPorts))
        return nullptr;
    return FPorts[port];
}

void TUnitEntry::Close()
{
    SetState(UnitState::Destroying);
    FSession = nullptr;
    FMap.RemoveSharedTable();
}

} // namespace telvo::manager
