#pragma once

#include "manager/link/session/open_units.h"
#include "manager/screens/unit_window/panels.h"
#include "manager/screens/unit_window/screen_table.h"

#include <QMainWindow>

#include <array>
#include <map>

class QToolButton;

namespace telvo::manager {

/// The window of one open unit: its state at a glance, and the way to each of its screens. It takes over the session
/// that was opened for `reason`, releases that when it closes, and then deletes itself.
class TfrmTelvoMain : public QMainWindow {
    Q_OBJECT

public:
    /// The I/O pages: three of the main board, then one for each module.
    static constexpr int BoardPages = 3;

    TfrmTelvoMain(const POnlineUnit& unit, OpenReason reason);

    /// Shows it, then checks the unit's registers and firmware, which may wait and ask.
    void Open();

    /// For a screen that needs a service which only the shell has.
    void SetScreenFactory(ScreenKind kind, ScreenFactory make) { FFactories[kind] = std::move(make); }
    /// Or brings it forward. Each `page` has a screen of its own. Null when it could not be opened.
    TUnitScreen* OpenScreen(ScreenKind kind, int page = -1);

signals:
    /// For the alarm window's page "Current Alarms".
    void AlarmsRequested();
    void SnooperRequested(int portIndex);
    /// The window stays in memory until the handler has returned.
    void PrintRequested(const telvo::manager::POnlineUnit& unit);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// A panel, and the entry of the View menu that shows it.
    struct View {
        QWidget* panel = nullptr;
        QAction* item = nullptr;
        const char* key = nullptr;
    };

    struct ModuleSlot {
        QAction* item = nullptr;
        QToolButton* button = nullptr;
        int type = 0;
    };

    // unit_window_controls.cpp
    void BuildMenus();
    void BuildBody();
    QWidget* BuildButtonBar();
    void BuildModulesBar();
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, Access level,
                     std::function<void()> action);
    QAction* AddScreenItem(QMenu* menu, const QString& name, const QString& caption, ScreenKind kind,
                           Access level = Access::Unknown, int page = -1);
    View AddView(QMenu* menu, const QString& name, const QString& caption, QWidget* panel, const char* key);
    void ShowModule(int module);
    void ShowModules();

    // unit_window_commands.cpp
    void SaveProgrammingToFile();
    void LoadProgrammingFromFile();
    bool WaitForVerification(bool allowIgnore, bool allowCancel);
    void CheckFirmwareVersion(float minimumControl, float minimumComm);

    void FormShow();
    void FormClose();
    void Receive(const Message& message);
    void WMRegRead(int index);
    void WMRegWriteDone(int index);
    void WMCloseUnitForms(const Message& message);
    void ShowRegister(int index);
    void ShowFault();
    void ShowDialoutState();
    /// Asks the operator when the name that the unit has given differs from the table's.
    void CheckUnitName();
    void ShowNameError();
    void ShowPendingWrites();
    void ShowVerification();
    void ArrangePanels();
    void SetStatusPolling(bool on);
    void SaveView(const View& view) const;
    void RenameUnit();
    void UpdateCaptions();
    void CloseScreens(bool flashToo);
    bool Allows(Access level) const { return FUnit->AccessCode() >= level; }

    const std::shared_ptr<TOnlineUnit> FUnit;
    const OpenReason FReason;
    TLifetime FLifetime;
    TPolls FPolls;
    std::map<ScreenKind, ScreenFactory> FFactories;
    std::map<std::pair<ScreenKind, int>, TScreenSlot> FScreens;

    TLightStrip* FLights;
    TAlarmPanel* pnlAlarms;
    TStatusPanel* pnlStatus;
    TPendingPanel* pnlPending;
    TVerificationPanel* pnlVerification;
    QWidget* pnlModules = nullptr;
    QToolButton* btnReporting = nullptr;
    View FStatusView;
    View FAlarmView;
    View FVerificationView;
    View FPendingView;
    std::array<ModuleSlot, reg::Modules.count> FModules;

    bool FClosing = false;
    bool FUnitGone = false;
    bool FStatusPolling = false;
    bool FVerifying = false;
    /// The name error was shown; the end of the verification asks no more.
    bool FNameAsked = false;
    TMessageWindow FWindow;
};

} // namespace telvo::manager
