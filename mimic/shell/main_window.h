#pragma once

#include "mimic/model/host.h"
#include "mimic/shell/screen_manager.h"
#include "platform/messages/message_window.h"
#include "platform/ui/desktop.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QProgressBar;

namespace telvo::mimic {

class TfrmTelvoStatus;

inline constexpr auto MainWindowClass = "TfrmRTEditor";
inline constexpr auto ProgramTitle = "Telvo 7000 RT Builder";

/// The main window: menus, palette and status bar, and the RT timer that drives the running screen.
class TfrmRTEditor : public QMainWindow, public THost {
    Q_OBJECT

public:
    TfrmRTEditor();
    ~TfrmRTEditor() override;

    /// Shows the window, opens the screen that the program's arguments name, and starts the RT timer.
    void Start(const QStringList& arguments);
    TScreenManager& Screens() { return FScreens; }

    WindowHandle MainWindow() const override { return FWindow.Handle(); }
    bool IsLiveUpdateStarting() const override
    {
        return FScreens.Engine().LiveScreen() && !FScreens.Engine().RunningScreen();
    }
    bool IsAnyUnitOnline() const override { return FScreens.Engine().AnyUnitOnline(); }
    void Beep() override;
    void ShowMessage(const QString& text) override;
    bool Confirm(const QString& question) override;
    void HandleException(const QString& className, const QString& message) override;

protected:
    void StatusTextChanged() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadSettings();
    void CreateStatusBar();
    void MainWindowProc(const Message& message);
    void HandleRTTimer();
    void SetBusy(bool busy);
    void SetLive(bool live);
    void ShowScreenState();
    void SetLogStatus(bool on);
    void SetDisplayStatus(bool on);
    void ShowUnitStatus();
    void ShowAbout();

    // main_menus.cpp
    struct MenuItem;
    QMenu* AddMenu(const QString& caption, const std::vector<MenuItem>& items);
    void CreateFileMenu();
    void CreateEditMenu();
    void CreateFormsMenu();
    void CreateHelpMenu();

    TMessageWindow FWindow;
    TScreenManager FScreens;
    Timer RTTimer;
    unsigned FTicks = 0;
    int FBusyDepth = 0;
    std::optional<TWaitCursor> FWaitCursor;
    bool FLive = false;
    QMenu* FFileMenu = nullptr;
    QWidget* DCCompPalette = nullptr;
    QLabel* FStatusPanel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* FScreenPanel = nullptr;
    QPointer<QWidget> FStatusLogWindow;
    QPointer<QWidget> FAboutWindow;
    QPointer<TfrmTelvoStatus> FUnitStatusWindow;
};

} // namespace telvo::mimic
