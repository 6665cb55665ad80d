#include "datalib/shared/control_map.h"

#include "platform/messages/message_window.h"
#include "platform/messages/pump.h"

namespace telvo::datalib {
namespace {

void FreeEverySlot(std::span<std::byte> newBlock)
{
    reinterpret_cast<TControlBlock*>(newBlock.data())->ClientWindows.fill(FreeSlot);
}

/// Sets a field unless another process has changed it from `expected`.
template <typename T>
bool Exchange(T& field, std::type_identity_t<T> expected, std::type_identity_t<T> value)
{
    return Shared(field).compare_exchange_strong(expected, value);
}

void PumpUntilMailbox(const std::function<bool()>& condition)
{
    // No message announces a change of the mailbox.
    PumpUntil(condition, Forever, {.recheckEvery = std::chrono::milliseconds(5)});
}

} // namespace

TControlMap::TControlMap() : TShareMap(TNamedMapping::OpenOrCreate("7kControl", sizeof(TControlBlock), FreeEverySlot))
{
}

bool TControlMap::RegisterClient(WindowHandle window)
{
    // Such a value would read as a free slot, or as one that a dead window left, and could be taken again and again.
    if (window <= NoWindow)
        return false;
    const auto holdsWindow = [window](WindowHandle& slot) { return Shared(slot) == window; };
    if (std::ranges::any_of(Block().ClientWindows, holdsWindow) || TakeFreeSlot(window))
        return true;
    FreeSlotsOfDeadWindows();
    return TakeFreeSlot(window);
}

bool TControlMap::TakeFreeSlot(WindowHandle window)
{
    for (WindowHandle& slot : Block().ClientWindows) {
        if (Exchange(slot, FreeSlot, window))
            return true;
    }
    return false;
}

void TControlMap::FreeSlotsOfDeadWindows()
{
    for (WindowHandle& slot : Block().ClientWindows) {
        if (const WindowHandle window = Shared(slot); window <= NoWindow || !WindowExists(window))
            Exchange(slot, window, FreeSlot);
    }
}

std::vector<WindowHandle> TControlMap::Clients() const
{
    std::vector<WindowHandle> clients;
    for (WindowHandle& slot : Block().ClientWindows) {
        if (const WindowHandle window = Shared(slot); window > NoWindow)
            clients.push_back(window);
    }
    return clients;
}

int TControlMap::SendCommand(int command, int param)
{
    TControlBlock& block = Block();
    bool taken = false;
    PumpUntilMailbox([&] { return taken = taken || Exchange(block.Busy, 0, 1); });
    Shared(block.Param) = param;
    Shared(block.CommandResult) = 0;
    Shared(block.Command) = command; // Last, since it is what the other side watches.

    PumpUntilMailbox([&] { return Shared(block.Command) == 0; });
    const int result = Shared(block.CommandResult);
    Shared(block.Busy) = 0;
    return result;
}

bool TControlMap::CheckForCommand(int& command, int& param) const
{
    const int waiting = Shared(Block().Command);
    if (waiting == 0)
        return false;
    command = waiting;
    param = Shared(Block().Param);
    return true;
}

void TControlMap::SendResult(int result)
{
    Shared(Block().CommandResult) = result;
    Shared(Block().Command) = 0;
}

} // namespace telvo::datalib
