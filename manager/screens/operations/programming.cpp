#include "manager/screens/operations/programming.h"

#include "manager/base/core/pumping.h"
#include "manager/link/session/open_units.h"

#include <algorithm>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto RecheckInterval = 10ms;
constexpr auto ResetTimeout = 30s;
constexpr auto ResetReadTimeout = 2s;
constexpr auto ResetRetryPause = 100ms;
constexpr int ResetControlCommand = 1;
constexpr int MostDots = 5;
/// Above this count only every tenth is shown.
constexpr int FewUpdates = 24;

/// Waits for as long as answers keep coming. A register that gets none keeps what the map holds.
void ReadUnseeded(TOnlineUnit& unit, const PumpOptions& pump, const std::function<bool()>& isOver)
{
    std::vector<TRegClass*> items;
    for (const RegisterSpec& spec : RegisterLayout()) {
        if (spec.inConfiguration && !spec.seeded)
            items.push_back(&unit.Map()[spec.index]);
    }
    std::ranges::for_each(items, &TRegClass::QueueRead);

    const auto unanswered = [&] { return std::ranges::count_if(items, &TRegClass::Outstanding); };
    const auto isDone = [&] { return isOver() || std::ranges::none_of(items, &TRegClass::ReadQueued); };
    for (auto left = unanswered(); !PumpUntil(isDone, PortBudget(unit.PortIndex()), pump);) {
        if (std::exchange(left, unanswered()) <= unanswered())
            return;
    }
}

} // namespace

Result<> SaveProgramming(TOnlineUnit& unit, const QString& path)
{
    PumpOptions pump = SelectivePump();
    pump.recheckEvery = RecheckInterval;
    ReadUnseeded(unit, pump, [&] { return unit.State() != UnitState::Online; });
    return unit.Map().SaveConfiguration(path);
}

TProgrammingUpload::TProgrammingUpload(TOnlineUnit& unit, std::function<void(const QString&)> showStatus)
    : FUnit(unit.shared_from_this()), FShowStatus(std::move(showStatus))
{
}

bool TProgrammingUpload::Run(const QString& path)
{
    TTelvoMap& map = FUnit->Map();
    Show("Loading File...");
    // The file is compared with the map, so that must hold what the unit does.
    ReadUnseeded(*FUnit, {.recheckEvery = RecheckInterval}, [this] { return IsAborted(); });
    if (IsAborted())
        return true;

    std::ranges::for_each(map, &TRegClass::StartHolding);
    const int changed = map.LoadConfiguration(path).ValueOr(-1);
    if (changed <= 0) {
        map.ReleaseHeldWrites();
        Show(changed == 0 ? "No updates to be sent." : "There was an error loading the file!");
        return false;
    }

    SendUpdates(changed);
    const bool wasReset = !IsAborted() && ResetControlCpu();
    if (IsAborted()) {
        Abandon();
        return true;
    }
    Show(FStatus + (wasReset ? "Done." : "Error!"));
    return wasReset;
}

void TProgrammingUpload::SendUpdates(int count)
{
    TTelvoMap& map = FUnit->Map();
    Show(QString("%1 updates being sent...").arg(count));
    std::ranges::for_each(map, &TRegClass::ReleaseWrite);
    const auto isOver = [&] {
        const int left = map.PendingWriteCount();
        if (left > 0 && (left <= FewUpdates || left % 10 == 0))
            Show(QString("%1 updates remaining...").arg(left));
        return left == 0 || IsAborted();
    };
    PumpUntil(isOver, Forever, {.recheckEvery = RecheckInterval});
}

bool TProgrammingUpload::ResetControlCpu()
{
    const QString text = "Resetting Control CPU";
    TRegClass& command = FUnit->Map()[reg::RunDiagnostic];
    Show(text + ".");
    command.SetInteger(ResetControlCommand);
    const bool taken = FUnit->WaitForWrite(reg::RunDiagnostic, Pump::All);
    int dots = 2;
    Show(text + QString(dots, '.'));

    for (const Instant deadline = Clock::After(ResetTimeout); !IsAborted() && !Clock::HasPassed(deadline);) {
        const bool answered = FUnit->ReadAndWait(reg::RunDiagnostic, Pump::All, ResetReadTimeout);
        dots = dots % MostDots + 1;
        Show(text + QString(dots, '.'));
        if (answered)
            return command.AsInteger() == 0 && (taken || !command.WritePending());
        WaitPumping(ResetRetryPause);
    }
    return false;
}

void TProgrammingUpload::Abandon()
{
    const QString status = FStatus;
    Show(status + "Aborting");
    if (IsPortIndex(FUnit->PortIndex()))
        FUnit->Owner().Lines().Port(FUnit->PortIndex()).PurgeNormalQueue(FUnit->Entry());
    std::ranges::for_each(FUnit->Map(), &TRegClass::DiscardWrite);
    Show(status + "Aborted!");
}

void TProgrammingUpload::Show(const QString& status)
{
    if (std::exchange(FStatus, status) != status)
        FShowStatus(status);
}

} // namespace telvo::manager
