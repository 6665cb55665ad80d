#include "manager/shell/app/startup.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/named_events.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/windows/port_status.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "manager/shell/windows/about.h"
#include "platform/core/version_info.h"
#include "platform/messages/find_window.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

#include <QScreen>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

/// For a dialog that its owner makes.
void MadeByItsOwner(TManager&) {}

struct Topic {
    void (*wire)(TManager&);
    /// What the log says is being created, if anything.
    const char* subject = nullptr;
    /// With this text, where %1 is the reason, a failure is logged and the start goes on.
    const char* failure = nullptr;
};

/// Wired in this order, once the ports run. A row without a function is passed over.
constexpr Topic Topics[] = {
    {WireLaunchers},
    {WireLogDownloads},
    {WireLadderUpload},
    {WireCTools},
    {MadeByItsOwner, "New Unit Form"},
    {WireCommSetup, "Comm Setup Form"},
    {MadeByItsOwner, "Radio Setup Form"},
    {WireUnitList, "Unit DB Form"},
    {WireUnitWindow},
    {WirePollingList, "Polling List Form"},
    {MadeByItsOwner, "Select Unit Form"},
    {MadeByItsOwner, "More Info Form"},
    {MadeByItsOwner, "Modem Setup Form"},

    {WireSchedule, "Polling Form"},

    {WireAlarms, "Alarms Form", "Error Creating Alarms Form!"},
    {WireDialout},

    {WireOptions, "Options Form", "Error: 'Creating Options Form: %1.'"},

    {WireDelivery, "Internet Control Module"},

    {WireEmailCalls, "VeDaz Module"},

    {WireInactivity},
};

void WireTopic(TManager& manager, const Topic& topic)
{
    const QString subject = topic.subject;
    if (topic.subject)
        AddStatusMessage(9, "Creating " + subject + (subject.endsWith("Form") ? "..." : ""));
    try {
        topic.wire(manager);
    } catch (const std::exception& exception) {
        if (!topic.failure)
            throw;
        AddStatusMessage(7, QString(topic.failure).replace("%1", MessageOf(exception)));
        return;
    }
    if (topic.subject)
        AddStatusMessage(10, "Done: 'Creating " + subject + "'");
}

bool AcceptScreenDensity()
{
    constexpr int StandardDensity = 96;
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) == StandardDensity ||
           ShowMessageBox(nullptr, {"Your screen is set to non-standard font size, this will cause the software to not "
                                    "work properly. You can continue but the results will be unpredictable. Click "
                                    "'Yes' to continue, 'No' to exit.",
                                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
}

bool SetUpUnitTable(TdmUnitDB& database, TfrmAbout& splash)
{
    QObject::connect(&database, &TdmUnitDB::SetupStatus, &splash, &TfrmAbout::SetSplashStatus);
    QObject::connect(&database, &TdmUnitDB::RebuildStarting, CloseDB);
    QObject::connect(&database, &TdmUnitDB::RebuildEnded, OpenDB);
    AddStatusMessage(5, "Setting up unit database...");
    if (!database.SetupUnitDatabase(Settings().database.unitTable)) {
        AddStatusMessage(1, "Error setting up unit database...");
        return false;
    }
    AddStatusMessage(5, "Ok.");
    return true;
}

/// False when there is no unit table to work with.
bool StartupComms(TManager& manager, TfrmAbout& splash)
{
    splash.SetSplashStatus("Initializing...");
    if (!SetUpUnitTable(manager.Database(), splash))
        return false;
    AddStatusMessage(8, "Creating synchronization objects...");
    manager.Add<NamedEvents>();
    AddStatusMessage(8, "Done creating synchronization objects.");
    manager.Lines().StartPorts(manager.Handle(), manager.Find<TfrmPortStatus>()->Handle());
    splash.SetSplashStatus("Initializing Modems...");
    manager.Lines().InitializeModems();
    splash.SetSplashStatus("Modems Initialized.", 250ms);
    return true;
}

TfrmAbout& ShowSplash(TManager& manager)
{
    const Result<VersionInfo> info = OwnVersion();
    const Version version = LogFailure(info) ? info->version : Version();
    AddStatusMessage(0, QString("Begin Startup: version %1, build %2").arg(version.ReleaseText()).arg(version.build));
    auto& splash = manager.Add<TfrmAbout>(version.ReleaseText());
    splash.ShowSplash();
    splash.SetSplashStatus("Halvern Control Center Starting...", 500ms);
    return splash;
}

bool StartUp(TManager& manager)
{
    const TWaitCursor waiting;
    TfrmAbout& splash = ShowSplash(manager);
    InitializeManagerPaths([&](const QString& status) { splash.SetSplashStatus(status); });
    AddStatusMessage(9, "Splash Screen OK.");
    AddStatusMessage(9, "Database Module OK.");
    if (Settings().firstRun)
        AddStatusMessage(3, "First run detected.");

    WireMainWindow(manager);
    WireIncomingCalls(manager);
    AddStatusMessage(9, "Creating Port Status Form...");
    WirePortStatus(manager);
    AddStatusMessage(9, "Done: 'Creating Port Status Form'");
    if (!StartupComms(manager, splash)) {
        splash.EndSplash();
        return false;
    }

    splash.SetSplashStatus("Completing Startup...");
    for (const Topic& topic : Topics) {
        if (topic.wire)
            WireTopic(manager, topic);
    }
    emit manager.Started();
    splash.SetSplashStatus("Startup Complete!", 300ms);
    splash.EndSplash();
    AddStatusMessage(9, "Splash Screen Closed.");
    return true;
}

void ShowWindows(TManager& manager)
{
    manager.MainWindow().RestoreFromSettings();
    manager.MainWindow().show();
    if (Settings().portStatusOpen) {
        AddStatusMessage(9, "Showing Port Status...");
        manager.Find<TfrmPortStatus>()->Open();
        AddStatusMessage(9, "Done: 'Showing Port Status'");
    }
}

} // namespace

int RunManager()
{
    const TSingleInstance instance(ServerWindowClass, ServerWindowCaption);
    if (!instance.IsFirst() || !AcceptScreenDensity())
        return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ManagerIcon());

    TManager manager;
    if (!StartUp(manager)) {
        ShowMessage(nullptr, "Database Setup Error.  Make sure the BDE is installed.");
        return 1;
    }
    if (!IsShuttingDown()) {
        ShowWindows(manager);
        AddStatusMessage(0, "Startup Completed.");
        QApplication::exec();
    }
    // The end of the desktop session leaves the event loop without a word to the main window.
    manager.ShutdownManager();
    return 0;
}

} // namespace telvo::manager
