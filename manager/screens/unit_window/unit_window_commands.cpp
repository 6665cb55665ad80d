// The unit window's commands that wait or ask. The window may have closed by the time any of that returns.

#include "manager/base/core/message_box.h"
#include "manager/screens/operations/programming.h"
#include "manager/screens/unit_window/unit_window.h"
#include "manager/screens/unit_window/wait_dialogs.h"
#include "platform/core/number_text.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QAction>

namespace telvo::manager {
namespace {

FileChoice ProgrammingFile(const QString& title, const TOnlineUnit& unit)
{
    return {.title = title,
            .filter = "Telvo 7000 Files (*.t7k)|*.t7k|All Files (*.*)|*.*",
            .defaultExtension = "*.t7k",
            .folder = unit.Directory()};
}

/// `mayUpgrade`: the session may open the flash upgrade. Without that, OK could only do nothing, so the operator is
/// told who can start it instead of being invited to.
bool WantsUpgrade(const TOnlineUnit& unit, float minimumControl, float minimumComm, bool mayUpgrade)
{
    const QString demand = FormatText(
        "This version of Telvo 7000 programming software requires the firmware in '%s' to be upgraded.  The unit "
        "currently has control version %s and communications version %s.  Please upgrade to at least control %.2f and "
        "communications version %.2f.  %s",
        unit.Name(), unit.Map()[reg::ControlRomVersion].AsString(), unit.Map()[reg::CommRomVersion].AsString(),
        minimumControl, minimumComm,
        mayUpgrade ? "Click 'OK' to start the flash upgrade process now."
                   : "Only a user logged on at the Administrator level can start the flash upgrade.");
    if (!mayUpgrade) {
        TimedMessageBox(demand, NoTimeout, BoxButton::Ok, BoxType::Error);
        return false;
    }
    BoxResult answer =
        TimedMessageBox(demand, NoTimeout, BoxButton::Ok | BoxButton::Ignore | BoxButton::Help, BoxType::Error);
    if (answer == BoxResult::Help) {
        answer = TimedMessageBox("This software contains new features that have been added since the firmware in your "
                                 "Telvo unit.  If you were to continue, the unit may malfunction.  To upgrade your "
                                 "unit, click 'OK' now and the Flash Upgrade form will be opened for you to begin the "
                                 "upgrade process. Click 'Ignore' to continue without upgrading.",
                                 NoTimeout, BoxButton::Ok | BoxButton::Ignore, BoxType::Information);
    }
    return answer == BoxResult::Ok;
}

} // namespace

void TfrmTelvoMain::SaveProgrammingToFile()
{
    if (!WaitForVerification(true, true))
        return;
    const auto path = ChooseFileToSave(this, ProgrammingFile("Save Telvo 7000 Programming to File", *FUnit));
    if (!path || FClosing)
        return;
    const Result<> saved = [&] {
        const TWaitCursor waiting;
        return SaveProgramming(*FUnit, *path);
    }();
    if (!saved)
        ShowError(this, "The programming was not saved: " + saved.Message());
}

void TfrmTelvoMain::LoadProgrammingFromFile()
{
    if (!WaitForVerification(true, true))
        return;
    FileChoice choice = ProgrammingFile("Open a Telvo 7000 Programming File", *FUnit);
    choice.mustExist = false;
    const auto path = ChooseFileToOpen(this, choice);
    if (!path || FClosing)
        return;
    TModal<TfrmProgrammingUpload>(*FUnit, this)->Load(*path);
    if (FClosing)
        return;
    BringToFront(*this);
    ShowPendingWrites();
}

bool TfrmTelvoMain::WaitForVerification(bool allowIgnore, bool allowCancel)
{
    if (FUnit->Map().SeedCount() < 1)
        return true;
    // The status polls would take the line from the reads that are waited for.
    SetStatusPolling(false);
    const bool verified =
        TModal<TfrmTelvoCheckVerification>(FUnit->Entry(), this)->WaitForVerification(allowIgnore, allowCancel);
    if (FClosing)
        return false;
    SetStatusPolling(FStatusView.item->isChecked());
    raise();
    return verified;
}

void TfrmTelvoMain::CheckFirmwareVersion(float minimumControl, float minimumComm)
{
    FUnit->ReadAndWait(reg::ControlRomVersion);
    FUnit->ReadAndWait(reg::CommRomVersion);
    if (FClosing || FUnit->CheckFirmware(minimumComm, minimumControl))
        return;
    if (WantsUpgrade(*FUnit, minimumControl, minimumComm, Allows(Access::Administrator)))
        OpenScreen(ScreenKind::Flash);
}

} // namespace telvo::manager
