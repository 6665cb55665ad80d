#include "manager/link/registers/register_map.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/link/registers/unit_entry.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace telvo::manager {

namespace {

constexpr std::chrono::seconds PendingUpdatesTimeout{25};

/// The data points of a unit whose modules are not known, which most units keep: one table for all of them.
const std::shared_ptr<const std::vector<TUAF>>& DefaultUafTable()
{
    static const auto table = std::make_shared<const std::vector<TUAF>>(BuildUafTable());
    return table;
}

} // namespace

TTelvoMap::TTelvoMap(TUnitEntry& owner, int unitNumber)
    : FOwner(owner),
      FUnitNumber(unitNumber),
      FRegisterBytes(2 * static_cast<std::size_t>(TotalBytes())),
      FSharedUafs(DefaultUafTable())
{
    std::span<std::uint8_t> storage(FRegisterBytes);
    for (const RegisterSpec& spec : RegisterLayout()) {
        FRegisters.emplace_back(spec, *this, storage.first(2 * static_cast<std::size_t>(spec.length)));
        storage = storage.subspan(2 * static_cast<std::size_t>(spec.length));
    }
    FHasSharedTable = AddUAFMap(FUnitNumber, DataPointCount);
}

TTelvoMap::~TTelvoMap()
{
    RemoveSharedTable();
}

void TTelvoMap::RemoveSharedTable()
{
    if (std::exchange(FHasSharedTable, false))
        RemoveUAFMap(FUnitNumber);
}

TRegClass& TTelvoMap::operator[](int index)
{
    return const_cast<TRegClass&>(std::as_const(*this)[index]);
}

const TRegClass& TTelvoMap::operator[](int index) const
{
    if (!HasRegister(index))
        throw Exception(QString("There is no register %1").arg(index));
    return FRegisters[index];
}

int TTelvoMap::FindRegister(std::uint16_t address)
{
    const auto layout = RegisterLayout();
    const auto found = std::ranges::find(layout, address, &RegisterSpec::address);
    return found == layout.end() ? reg::None : found->index;
}

int TTelvoMap::TotalBytes()
{
    int bytes = 0;
    for (const RegisterSpec& spec : RegisterLayout())
        bytes += spec.length;
    return bytes;
}

int TTelvoMap::ConfigBytes()
{
    int bytes = 0;
    for (const RegisterSpec& spec : RegisterLayout())
        bytes += spec.inConfiguration ? spec.length : 0;
    return bytes;
}

void TTelvoMap::NotifyReadQueued(int index) const
{
    FQueueListeners.Post({WM_REG_READ_QUEUED, FOwner.Id(), index});
}

void TTelvoMap::NotifyRead(int index) const
{
    FReadListeners.Post({WM_REG_READ, FOwner.Id(), index});
}

void TTelvoMap::NotifyLogonRefused() const
{
    FReadListeners.Post({WM_LOGON_REFUSED, FOwner.Id(), reg::CurrentAccessLevel});
}

void TTelvoMap::NotifyCallEnded() const
{
    FReadListeners.Post({WM_CALL_ENDED, FOwner.Id(), reg::CurrentAccessLevel});
}

void TTelvoMap::NotifyLogonRenewed() const
{
    FReadListeners.Post({WM_LOGON_RENEWED, FOwner.Id(), reg::CurrentAccessLevel});
}

void TTelvoMap::NotifyWriteQueued(int index) const
{
    FWriteListeners.Post({WM_REG_WRITE_QUEUED, FOwner.Id(), index});
}

void TTelvoMap::NotifyWriteDone(int index) const
{
    FWriteListeners.Post({WM_REG_WRITE_DONE, FOwner.Id(), index});
}

void TTelvoMap::SeedQueue()
{
    FSeedGivenUp = false;
    for (TRegClass& item : FRegisters)
        item.Seed();
    FSeeded = true;
}

void TTelvoMap::ForgetAnswers()
{
    for (TRegClass& item : FRegisters)
        item.ForgetAnswers();
}

int TTelvoMap::PendingWriteCount() const
{
    return static_cast<int>(std::ranges::count_if(FRegisters, &TRegClass::WritePending));
}

void TTelvoMap::SendPendingWrites()
{
    // A write that the port still has is replaced, not doubled.
    for (TRegClass& item : FRegisters)
        item.ResendWrite();
}

void TTelvoMap::ReleaseHeldWrites()
{
    for (TRegClass& item : FRegisters)
        item.StopHolding();
}

bool TTelvoMap::PromptPendingUpdates()
{
    ReleaseHeldWrites();
    const int count = PendingWriteCount();
    if (count == 0)
        return true;

    const POnlineUnit keptAlive = FOwner.shared_from_this();
    const BoxResult answer = TimedMessageBox(QString("%1 updates are still pending from a previous session."
                                                     "Click Yes to send them now, or click No to discard them.")
                                                 .arg(count),
                                             PendingUpdatesTimeout, BoxButton::Yes | BoxButton::No, BoxType::Warning);
    // Nobody was asked, as during shutdown: the updates wait for the next session.
    if (answer == BoxResult::None)
        return false;

    const bool timedOut = answer == BoxResult::Ok;
    const bool send = answer == BoxResult::Yes || timedOut;
    for (TRegClass& item : FRegisters) {
        if (send)
            item.ReleaseWrite();
        else
            item.DiscardWrite();
    }
    return send;
}

} // namespace telvo::manager
