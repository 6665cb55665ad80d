// The unit window's life, and what it makes of the unit's messages.

#include "manager/screens/unit_window/unit_window.h"

#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "manager/screens/operations/identity.h"
#include "platform/ui/desktop.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolButton>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto Section = "Main";
constexpr auto StatusPeriod = 1s;
constexpr auto FaultPeriod = 30s;
constexpr auto ModulePeriod = 60s;
constexpr int FaultMask = 0xFF0F;
/// With fewer registers left to read, their progress is not worth a panel.
constexpr int FewestToVerify = 5;
constexpr float OldestControlFirmware = 4.01F;
constexpr float OldestCommFirmware = 4.29F;

} // namespace

TfrmTelvoMain::TfrmTelvoMain(const POnlineUnit& unit, OpenReason reason)
    : FUnit(SessionOf(unit)),
      FReason(reason),
      FLifetime(*this),
      FPolls(*FUnit),
      FLights(new TLightStrip),
      pnlAlarms(new TAlarmPanel(FUnit->Map())),
      pnlStatus(new TStatusPanel),
      pnlPending(new TPendingPanel),
      pnlVerification(new TVerificationPanel),
      FWindow([this](const Message& message) { Receive(message); })
{
    setObjectName("frmTelvoMain");
    setAttribute(Qt::WA_QuitOnClose, false);
    BuildMenus();
    BuildBody();
    UpdateCaptions();
    FUnit->SetUnitWindow(FWindow.Handle());
}

void TfrmTelvoMain::Open()
{
    const KeptAlive alive = FLifetime.Keep();
    FormShow();
    // Asked for by the operator, it has the keyboard even where the connect's progress, as it closed, gave that to the
    // main window.
    BringToFront(*this);
    if (!FUnit->RegisterDataLoaded())
        WaitForVerification(true, false);
    CheckFirmwareVersion(OldestControlFirmware, OldestCommFirmware);
    if (FClosing)
        return;
    if (FUnit->IdentityWritten()) {
        FUnit->ClearIdentityWritten();
        RenameUnit();
    }
    for (const int module : reg::Modules.Elements())
        FPolls.Add(reg::ModuleType(module), ModulePeriod);
}

void TfrmTelvoMain::FormShow()
{
    RestorePosition(*this, *FUnit, Section);
    FUnit->Map().AddReadListener(FWindow.Handle());
    FUnit->Map().AddWriteListener(FWindow.Handle());
    FPolls.SetActive(true);
    ShowPendingWrites();

    const int remaining = FUnit->Map().SeedCount();
    FVerifying = remaining >= FewestToVerify;
    pnlVerification->Begin(remaining);
    FVerificationView.item->setVisible(FVerifying);
    FVerificationView.item->setChecked(FVerifying &&
                                       ReadUnitIniBool(FUnit->Directory(), Section, FVerificationView.key, true));
    for (const View& view : {FPendingView, FStatusView, FAlarmView})
        view.item->setChecked(ReadUnitIniBool(FUnit->Directory(), Section, view.key, false));

    ShowModules();
    for (const int index : {reg::UnitIdNumber, reg::SlaveAddress, reg::PcAlarmDialout})
        ShowRegister(index);
    // On a fast line the connect may have read the name before this window listened.
    if (!FVerifying)
        CheckUnitName();
    // Alarms that another session found before this window came are not announced again.
    for (const int alarm : reg::Alarms.Elements())
        pnlAlarms->SetAlarmLabel(alarm, FUnit->IsAlarmActive(alarm));
    FPolls.Add(reg::FaultBitmap, FaultPeriod);
}

void TfrmTelvoMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!std::exchange(FClosing, true))
        FormClose();
}

void TfrmTelvoMain::FormClose()
{
    FPolls.SetActive(false);
    SaveFormPosition(FUnit->Directory(), Section, PlaceOf(*this).topLeft());
    for (const View& view : {FPendingView, FStatusView, FAlarmView})
        SaveView(view);
    if (FVerifying)
        SaveView(FVerificationView);

    CloseWindowsOf(*this);
    FUnit->Map().RemoveReadListener(FWindow.Handle());
    FUnit->Map().RemoveWriteListener(FWindow.Handle());
    FUnit->SetUnitWindow(NoWindow);
    hide();
    if (!FUnitGone)
        FUnit->Owner().CloseUnit(FUnit->Entry(), FReason);
    FLifetime.End();
}

void TfrmTelvoMain::changeEvent(QEvent* event)
{
    // The option may have changed while another window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowDialoutState();
    QMainWindow::changeEvent(event);
}

TUnitScreen* TfrmTelvoMain::OpenScreen(ScreenKind kind, int page)
{
    if (FClosing)
        return nullptr;
    const ScreenRow& row = RowOf(kind);
    const ScreenFactory make = FFactories.contains(kind) ? FFactories[kind] : row.make;
    if (!make) {
        ShowUnderDevelopment();
        return nullptr;
    }
    std::function<void(const QString&)> step;
    if (page >= 0) {
        AddStatusMessage(8, QString("Opening I/O form %1 for '%2'.").arg(page).arg(FUnit->Name()));
        step = [](const QString& text) { AddStatusMessage(9, text); };
    }
    const ScreenContext context{FUnit, this, FLifetime.Keep(), page};
    const QString caption = row.title.isEmpty() ? QString() : "Telvo 7000: '%1', " + row.title;
    return FScreens[{kind, page}].Open([&] { return make(context); }, caption, row.placement, step);
}

void TfrmTelvoMain::CloseScreens(bool flashToo)
{
    for (const auto& [key, slot] : FScreens) {
        if (slot.Screen() && (flashToo || key.first != ScreenKind::Flash))
            slot.Screen()->Dismiss();
    }
}

void TfrmTelvoMain::Receive(const Message& message)
{
    if (FClosing)
        return;
    const KeptAlive alive = FLifetime.Keep();
    const bool isLive = !FUnitGone && FUnit->State() == UnitState::Online;
    const int index = static_cast<int>(message.lParam);
    switch (message.number) {
    case WM_REG_READ:
        if (isLive)
            WMRegRead(index);
        break;
    case WM_REG_WRITE_QUEUED:
        if (isLive) {
            pnlPending->Add(FUnit->Map()[index]);
            FLights->ShowUpdating(true);
        }
        break;
    case WM_REG_WRITE_DONE:
        if (isLive)
            WMRegWriteDone(index);
        break;
    case WM_CLOSE_UNIT_FORMS:
        return WMCloseUnitForms(message);
    case WM_UNIT_LOGOUT:
        close();
        break;
    case WM_UNIT_RENAME:
        return RenameUnit();
    case WM_CVARS_CHANGED:
        if (const TUnitScreen* variables = FScreens[{ScreenKind::Variables, -1}].Screen())
            PostTo(variables->Handle(), {WM_CVARS_CHANGED});
        break;
    case WM_PORT_ERROR:
        return FLights->FlashError();
    case WM_ALARM_STATE:
        return pnlAlarms->SetAlarmLabel(index, message.wParam == 1);
    case msg::ComeToFront:
        return BringToFront(*this);
    default:
        break;
    }
}

void TfrmTelvoMain::WMRegRead(int index)
{
    if (FVerifying)
        ShowVerification();
    ShowRegister(index);
}

void TfrmTelvoMain::WMRegWriteDone(int index)
{
    const TRegClass& item = FUnit->Map()[index];
    // A newer value may have been queued behind the one that is acknowledged.
    if (!item.WritePending())
        pnlPending->Remove(index);
    FLights->ShowUpdating(!pnlPending->IsEmpty());
    AddStatusMessage(4, "'" + item.Name() + "' changed in '" + FUnit->Name() + "'");
    if (index == reg::UnitName)
        RenameUnit();
}

void TfrmTelvoMain::WMCloseUnitForms(const Message& message)
{
    CloseScreens(message.wParam != 1);
    if (message.lParam != 1)
        return;
    FUnitGone = true;
    FUnit->Map().RemoveReadListener(FWindow.Handle());
    FUnit->Map().RemoveWriteListener(FWindow.Handle());
    if (message.wParam == 1 && !std::exchange(FClosing, true))
        FormClose();
}

void TfrmTelvoMain::ShowRegister(int index)
{
    const TRegClass& item = FUnit->Map()[index];
    pnlStatus->ShowRegister(item);
    if (index == reg::AlarmsExist) {
        FLights->ShowAlarms(item.AsInteger());
    } else if (index == reg::UnitName) {
        // While the registers are verified the name may still change; the end of the verification asks, or, when a
        // register that the port gave up on keeps it from ending, this read.
        if (!FVerifying || FUnit->Map().SeedGivenUp())
            CheckUnitName();
    } else if (index == reg::FaultBitmap) {
        ShowFault();
    } else if (index == reg::PcAlarmDialout) {
        ShowDialoutState();
    } else if (reg::ModuleType.ElementOf(index)) {
        ShowModules();
    } else if (const std::optional<int> alarm = reg::AlarmState.ElementOf(index)) {
        pnlAlarms->SetAlarmLabel(*alarm, true);
    }
}

void TfrmTelvoMain::ShowFault()
{
    const bool fault = (FUnit->Map()[reg::FaultBitmap].AsInteger() & FaultMask) != 0;
    FLights->ShowFault(fault);
    if (fault)
        FStatusView.item->setChecked(true);
    // One answer is enough.
    FPolls.Remove(reg::FaultBitmap);
}

void TfrmTelvoMain::ShowDialoutState()
{
    const bool pcDials = FUnit->Map()[reg::PcAlarmDialout].AsBoolean();
    btnReporting->setEnabled(!pcDials);
    FLights->ShowDialout(pcDials, Settings().options.useDialoutServer);
}

void TfrmTelvoMain::CheckUnitName()
{
    const TRegClass& item = FUnit->Map()[reg::UnitName];
    if (item.AsString() != FUnit->Name() && !pnlPending->Contains(reg::UnitName) && !item.LastRead().IsZero())
        ShowNameError();
}

void TfrmTelvoMain::ShowNameError()
{
    // The operator is asked once; the open box already shows the unit's name.
    if (FScreens.contains({ScreenKind::NameError, -1}) && FScreens[{ScreenKind::NameError, -1}].Screen())
        return;
    FNameAsked = true;
    AddStatusMessage(2, "'" + FUnit->Name() + "' unit name mismatch");
    OpenScreen(ScreenKind::NameError);
}

void TfrmTelvoMain::ShowPendingWrites()
{
    pnlPending->Clear();
    for (const TRegClass& item : FUnit->Map()) {
        if (item.WritePending())
            pnlPending->Add(item);
    }
    FLights->ShowUpdating(!pnlPending->IsEmpty());
}

void TfrmTelvoMain::ShowVerification()
{
    if (!pnlVerification->ShowRemaining(FUnit->Map().SeedCount())) {
        // Until something reads the register that the port gave up on the verification cannot end.
        if (FUnit->Map().SeedGivenUp() && !FNameAsked)
            CheckUnitName();
        return;
    }
    AddStatusMessage(3, "'" + FUnit->Name() + "' register verification completed.");
    SaveView(FVerificationView);
    FVerifying = false;
    FVerificationView.item->setChecked(false);
    FVerificationView.item->setVisible(false);
    if (!FNameAsked)
        CheckUnitName();
}

void TfrmTelvoMain::ArrangePanels()
{
    for (const View& view : {FStatusView, FAlarmView, FVerificationView, FPendingView})
        view.panel->setVisible(view.item->isChecked());
    SetStatusPolling(FStatusView.item->isChecked());
}

void TfrmTelvoMain::SetStatusPolling(bool on)
{
    if (std::exchange(FStatusPolling, on) == on)
        return;
    for (const int index : TStatusPanel::Live) {
        if (on)
            FPolls.Add(index, StatusPeriod);
        else
            FPolls.Remove(index);
    }
}

void TfrmTelvoMain::SaveView(const View& view) const
{
    WriteUnitIniBool(FUnit->Directory(), Section, view.key, view.item->isChecked());
}

void TfrmTelvoMain::RenameUnit()
{
    AdoptUnitName(*FUnit);
    UpdateCaptions();
}

void TfrmTelvoMain::UpdateCaptions()
{
    setWindowTitle("Telvo 7000: '" + FUnit->Name() + "'");
    for (TUnitScreen* screen : findChildren<TUnitScreen*>())
        screen->UpdateCaption();
}

} // namespace telvo::manager
