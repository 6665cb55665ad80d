#include "manager/base/core/pumping.h"
#include "manager/base/core/status_log.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "manager/shell/windows/unit_list_window.h"
#include "platform/ui/desktop.h"

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds PauseAfterFailure{500};

/// Null when the unit did not connect or, offline, has no register cache.
POnlineUnit OpenForOperator(TOpenUnits& units, const UnitRow& row, OpenReason reason)
{
    const POnlineUnit unit = units.OpenUnit(row.number, reason);
    const std::shared_ptr<TOnlineUnit> session = SessionOf(unit);
    const bool offline = reason == OpenReason::Offline;
    if (session && (!offline || session->RegisterDataLoaded()))
        return unit;

    AddStatusMessage(1, offline ? "Unable to open unit offline." : "Failed to connect to '" + row.description + "'!");
    units.CloseUnit(unit, reason);
    WaitPumping(PauseAfterFailure);
    return nullptr;
}

void OpenUnitWindow(TManager& manager, TfrmUnitDB& list, const UnitRow& row, bool online)
{
    const OpenReason reason = online ? OpenReason::Operator : OpenReason::Offline;
    const POnlineUnit unit = OpenForOperator(manager.Units(), row, reason);
    if (!unit)
        return;
    list.close();
    if (const WindowHandle window = SessionOf(unit)->UnitWindow(); window != NoWindow) {
        PostTo(window, {msg::ComeToFront});
        manager.Units().CloseUnit(unit, reason);
    } else if (manager.Hooks().showUnitWindow) {
        manager.Hooks().showUnitWindow(unit, reason);
    }
}

} // namespace

void WireUnitList(TManager& manager)
{
    const auto isOpen = [&manager](int number) { return manager.Units().FindOpenUnit(number) != nullptr; };
    auto& list = manager.Add<TfrmUnitDB>(manager.Database(), isOpen, &manager.MainWindow());
    manager.OnCommand(MainCommand::Units, [&list] { BringToFront(list); });
    QObject::connect(&list, &TfrmUnitDB::OpenRequested, &manager, [&manager, &list](const UnitRow& row, bool online) {
        OpenUnitWindow(manager, list, row, online);
    });
}

} // namespace telvo::manager
