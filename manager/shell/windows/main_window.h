#pragma once

#include "manager/base/core/port_settings.h"
#include "manager/shell/windows/lights.h"
#include "manager/shell/windows/open_units_panel.h"

#include <QMainWindow>

#include <array>

namespace telvo::manager {

/// What the main window's menus, buttons and lights ask for.
enum class MainCommand {
    Units,
    Options,
    Exit,
    RunScreen,
    EditScreen,
    CEditor,
    LadderEditor,
    Alarms,
    ViewData,
    ViewEvents,
    TogglePolling,
    Polling, ///< The schedule's window, on whatever page it shows.
    PollingSchedule,
    PollingResults,
    PollingSetup,
    PortStatus,
    PortSetup,
    HelpContents,
    VersionInformation,
    About,
};

/// Shows the manager's state and reports what the operator asks for. `TManager` does the work.
class TfrmHCCMain : public QMainWindow {
    Q_OBJECT

public:
    TfrmHCCMain();

    /// Puts the window where the settings say, and keeps them up to date from then on.
    void RestoreFromSettings();

    TOpenUnitsPanel& OpenUnits() { return *FOpenUnits; }

    /// An index that names no port is ignored.
    void SetCommLight(int portIndex, CommLight state);
    /// Puts out the port's ring and error lights.
    void EndBlink(int portIndex);
    void SetAlarmLight(bool visible, bool blinking);
    /// Also checks or unchecks the menu's "Enable".
    void UpdatePollingLight(bool enabled, bool hasPolls);
    void ArmTimeLight(bool inUse, int minutes);
    void ShowTimeLeft(int minutes, const QString& hint);
    /// While the manager closes: what it waits for. Painted at once, since the waits need not pump.
    void ShowClosingStatus(const QString& text);

signals:
    void Commanded(telvo::manager::MainCommand command);
    void PortLightChosen(int portIndex);

protected:
    /// Never closes by itself: it gives `MainCommand::Exit`.
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent*) override { NotePlaceLater(); }
    void resizeEvent(QResizeEvent*) override { NotePlaceLater(); }

private:
    void BuildMenus();
    QWidget* BuildLightBar();
    QWidget* BuildButtonBar();
    void NotePlace();
    void NotePlaceLater();

    std::array<TPortLight*, PortCount> FPortLights{};
    TLight* FTimeLight = new TLight("lightTime", "Time");
    TLight* FAlarmLight = new TLight("lightAlarm", "Alarm");
    TLight* FPollingLight = new TLight("lightPolling", "Polling");
    TOpenUnitsPanel* FOpenUnits = new TOpenUnitsPanel;
    QAction* FEnablePolling = nullptr;
    QLabel* FClosingStatus = nullptr;
    Timer FAlarmBlink;
    bool FPlaced = false;
};

} // namespace telvo::manager
