#include "manager/screens/points/single_picker.h"
#include "manager/services/ctools/windows/c_editor.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"

namespace telvo::manager {

void WireCTools(TManager& manager)
{
    auto& editors = manager.Add<TCEditors>(manager.Units(), [](QWidget* parent, const POnlineUnit& unit) {
        const TUAF* point = TfrmSingleUAF::SelectUaf(parent, unit, CVariables::Omitted);
        return point ? point->UafText : QString();
    });
    manager.OnCommand(MainCommand::CEditor, [&editors] { editors.OpenEditor(); });
    QObject::connect(&manager, &TManager::InactivityExpired, &editors, &TCEditors::CloseAll);
    QObject::connect(&manager, &TManager::Closing, &editors, &TCEditors::CloseAll);
}

} // namespace telvo::manager
