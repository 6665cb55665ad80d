#include "mimic/shell/main_window.h"

#include "common/status/windows/status_window.h"
#include "datalib/telvo_lib.h"
#include "kits/utility/telvo_utl.h"
#include "mimic/shell/about_window.h"
#include "mimic/shell/settings_file.h"
#include "mimic/status/unit_status_window.h"
#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/icons.h"
#include "platform/ui/message_boxes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

namespace telvo::mimic {

namespace {

Q_LOGGING_CATEGORY(Trace, "telvo.mimic", QtInfoMsg)

constexpr std::chrono::milliseconds TickInterval{500};
constexpr unsigned TicksPerRound = 8;
constexpr int ProgressSteps = 10;
constexpr QPoint InitialPlace(5, 5);
constexpr QSize LargestSize(737, 184);
constexpr int RunningHeight = 64;
constexpr int DesignHeight = 150;
constexpr int ProgressWidth = 100;
constexpr int ScreenPanelWidth = 200;

QLabel* CreatePanel(const char* name)
{
    auto* panel = new QLabel;
    panel->setObjectName(name);
    panel->setTextFormat(Qt::PlainText);
    return panel;
}

} // namespace

TfrmRTEditor::TfrmRTEditor()
    : FWindow([this](const Message& message) { MainWindowProc(message); }),
      FScreens(*this),
      RTTimer(TickInterval, [this] { TApplication::Guard(MainWindowClass, [this] { HandleRTTimer(); }); })
{
    qCDebug(Trace, "<Enter frmRTEditor.FormCreate()>");
    setObjectName("frmRTEditor");
    setWindowTitle(ProgramTitle);
    setWindowIcon(IconOf(Icon::Screen));
    setMaximumSize(LargestSize);
    resize(LargestSize.width(), DesignHeight);
    move(InitialPlace);
    CreateStatusBar();
    CreateFileMenu();
    CreateEditMenu();
    CreateFormsMenu();
    CreateHelpMenu();
    DCCompPalette = FScreens.Tools().CreatePalette();
    setCentralWidget(DCCompPalette);

    FWindow.Publish(MainWindowClass, ProgramTitle);
    ServerConnected = InitializeDLL(FWindow.Handle());
    LoadSettings();
    if (!IniTelvoUtlDLL(QCoreApplication::instance()))
        WriteLog("IniTelvoUtlDll() failed", LogTo::File);
    if (!RegExtension("7KF", QCoreApplication::applicationFilePath()))
        WriteLog("Could not register extension");

    connect(&FScreens, &TScreenManager::Changed, this, &TfrmRTEditor::ShowScreenState);
    connect(&FScreens, &TScreenManager::LiveChanged, this, &TfrmRTEditor::SetLive);
    ShowScreenState();
    qCDebug(Trace, "<Leave frmRTEditor.FormCreate()>");
}

TfrmRTEditor::~TfrmRTEditor()
{
    // These use the screens, which as members go before any child window does.
    delete FUnitStatusWindow;
    delete FAboutWindow;
    delete DCCompPalette;
}

void TfrmRTEditor::LoadSettings()
{
    const Result<TIniDocument> ini = LoadIni(SettingsPath());
    Options = ReadSettings(ini.ValueOr({}));
    SetLogStatus(Options.logStatus);
    SetDisplayStatus(Options.displayStatus);
    if (!ini)
        WriteLog("Error: Reading .INI file", LogTo::File);
}

void TfrmRTEditor::CreateStatusBar()
{
    FStatusPanel = CreatePanel("lblStatus");
    FStatusPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FScreenPanel = CreatePanel("lblScreen");
    FScreenPanel->setFixedWidth(ScreenPanelWidth);
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, ProgressSteps);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedSize(ProgressWidth, fontMetrics().height());
    statusBar()->setObjectName("StatusBar");
    statusBar()->addPermanentWidget(FStatusPanel, 1);
    statusBar()->addPermanentWidget(ProgressBar);
    statusBar()->addPermanentWidget(FScreenPanel);
}

void TfrmRTEditor::Start(const QStringList& arguments)
{
    show();
    RTTimer.Start();
    if (arguments.isEmpty() || !FileExists(arguments[0]))
        return;
    if (arguments.size() == 2)
        Options.designing = SameText(arguments[1], "/D");
    FScreens.OpenFile(arguments[0]);
}

void TfrmRTEditor::MainWindowProc(const Message& message)
{
    TLiveEngine& engine = FScreens.Engine();
    const auto unit = static_cast<int>(message.wParam);
    if (message.number == GetNewUAFValueID()) {
        const TfrmRTForm* screen = FScreens.CurrentScreen();
        if (engine.LiveScreen() || (screen && screen->State == TRTFormState::StartRun))
            engine.MimicrunUAFUpdate(unit, static_cast<int>(message.lParam));
    } else if (message.number == GetUnitStatusID()) {
        engine.UnitStatusChanged(unit, static_cast<TUnitStatus>(message.lParam));
    } else if (message.number == MSG_REFRESH_INSPECTOR) {
        FScreens.Tools().RefreshInspector();
    } else if (message.number == MSG_SET_IDLE) {
        SetBusy(message.wParam == 0);
    } else if (message.number == MSG_RECREATE_ACTIVEX) {
        if (const auto* screen = message.Record<QPointer<TfrmRTForm>>(); screen && *screen)
            (*screen)->RebuildInstruments();
    } else if (message.number == msg::ComeToFront) {
        BringToFront(*this);
    } else if (message.number == msg::Close) {
        close();
    }
}

void TfrmRTEditor::HandleRTTimer()
{
    FScreens.Tick();
    if (++FTicks % TicksPerRound != 0)
        return;
    if (FScreens.RunningScreen())
        ProgressBar->setValue(ProgressBar->value() % ProgressSteps + 1);
    if (!ServerConnected)
        ServerConnected = InitializeDLL(FWindow.Handle());
}

void TfrmRTEditor::SetBusy(bool busy)
{
    FBusyDepth = std::max(0, FBusyDepth + (busy ? 1 : -1));
    FFileMenu->menuAction()->setEnabled(FBusyDepth == 0);
    // The windows still take clicks: one in the unit status window cuts a wait short.
    if (FBusyDepth == 0)
        FWaitCursor.reset();
    else if (!FWaitCursor)
        FWaitCursor.emplace(Qt::BusyCursor);
}

void TfrmRTEditor::SetLive(bool live)
{
    FLive = live;
    ShowScreenState();
    ProgressBar->setValue(0);
    layout()->activate();
    resize(width(), live ? RunningHeight : DesignHeight);
}

void TfrmRTEditor::ShowScreenState()
{
    const TfrmRTForm* screen = FScreens.CurrentScreen();
    const bool running = screen && screen->State == TRTFormState::Run;
    FScreenPanel->setText(screen ? screen->ScreenName + (running ? " - Running" : "") : QString());
    if (DCCompPalette)
        DCCompPalette->setVisible(!FLive && std::ranges::any_of(FScreens.OpenScreens(), &TfrmRTForm::Designer));
    if (FUnitStatusWindow)
        FUnitStatusWindow->ShowMode();
}

void TfrmRTEditor::SetLogStatus(bool on)
{
    Log.CloseFile();
    const Result<> opened = on ? Log.OpenFile(ProgramFile("RTLog.Log")) : Result<>();
    Options.logStatus = Log.IsFileOpen();
    if (!opened)
        SetStatusText(opened.Message());
    WriteLog("File Log started", LogTo::File);
}

void TfrmRTEditor::SetDisplayStatus(bool on)
{
    Options.displayStatus = on;
    if (!on) {
        delete FStatusLogWindow;
        return;
    }
    if (!FStatusLogWindow) {
        auto* window = new TfrmStatusLog(
            Log, {.caption = QString(ProgramTitle) + " - StatusLog", .controls = true, .inCorner = true}, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &TfrmStatusLog::Closed, this, [this] { Options.displayStatus = false; });
        FStatusLogWindow = window;
    }
    FStatusLogWindow->show();
    WriteLog("Display Log started");
}

void TfrmRTEditor::ShowUnitStatus()
{
    if (!FUnitStatusWindow) {
        FUnitStatusWindow = new TfrmTelvoStatus(FScreens, FScreens.Engine(), this);
        // Queued, because the window may be closed while the switch waits for a unit.
        connect(FUnitStatusWindow, &TfrmTelvoStatus::SwitchRequested, &FScreens, &TScreenManager::SwitchMode,
                Qt::QueuedConnection);
        connect(&FScreens, &TScreenManager::ScreenClosing, FUnitStatusWindow, &TfrmTelvoStatus::CheckClose);
    }
    BringToFront(*FUnitStatusWindow);
}

void TfrmRTEditor::ShowAbout()
{
    if (!FAboutWindow)
        FAboutWindow = CreateAboutWindow(FScreens, ProgramTitle, this);
    BringToFront(*FAboutWindow);
}

void TfrmRTEditor::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (FScreens.Engine().AnyUnitInTransition() && !TApplication::IsTerminating()) {
        Beep();
        if (!Confirm("Telvos are connecting/disconnecting, force close ?"))
            return;
    }
    if (!FScreens.CloseAll())
        return;
    qCDebug(Trace, "<Enter frmRTEditor.FormClose()>");
    RTTimer.Stop();
    if (!WriteSettings(Options))
        WriteLog("Error: Writting .INI file", LogTo::File);
    WriteLog("Log stopped");
    SetLogStatus(false);
    SetDisplayStatus(false);
    for (QWidget* window : std::initializer_list<QWidget*>{FAboutWindow, FUnitStatusWindow}) {
        if (window)
            window->close();
    }
    event->accept();
    qCDebug(Trace, "<Leave frmRTEditor.FormClose()>");
}

void TfrmRTEditor::StatusTextChanged()
{
    FStatusPanel->setText(StatusText());
    FStatusPanel->setToolTip(StatusText());
}

void TfrmRTEditor::Beep()
{
    telvo::Beep();
}

void TfrmRTEditor::ShowMessage(const QString& text)
{
    telvo::ShowMessage(nullptr, QString(text).replace('\r', '\n'));
}

bool TfrmRTEditor::Confirm(const QString& question)
{
    return telvo::Confirm(nullptr, question);
}

void TfrmRTEditor::HandleException(const QString& className, const QString& message)
{
    const UnhandledException exception{className, message};
    WriteLog(exception.Text());
    if (AskToTerminateAfter(exception)) {
        WriteLog("App Terminated");
        Log.CloseFile();
        QCoreApplication::exit(EXIT_FAILURE);
    }
}

} // namespace telvo::mimic
