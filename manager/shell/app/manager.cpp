#include "manager/shell/app/manager.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/base/windows/timed_box.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

namespace telvo::manager {

using namespace std::chrono_literals;

namespace {
constexpr auto ExitInterval = 10ms;
} // namespace

TManager::TManager() : FBoxes(PresentMessageBox), FWindow([this](const Message& message) { WndProc(message); })
{
    connect(&FMainWindow, &TfrmHCCMain::Commanded, this, &TManager::RunCommand);
    // Its close is File > Exit, which logs the units out from the last opened to the first and closes their windows.
    TApplication::SetEndingWindow(&FMainWindow);
    OnCommand(MainCommand::Exit, [this] {
        if (TApplication::IsTerminating() || !FHooks.mayClose || FHooks.mayClose())
            ShutdownManager();
    });
    OnMessage(msg::ComeToFront, [this](const Message&) { BringToFront(FMainWindow); });
    OnMessage(msg::Close, [this](const Message&) { FMainWindow.close(); });
    // An editor that asks during start-up must not be left waiting.
    for (const MessageNumber upload : {GetLadderMessageID(), GetLadderUploadSourceMessageID()})
        OnMessage(upload, [](const Message&) { DoneLadderUpload(LadderUploadResult::Failed); });

    FWindow.Publish(ServerWindowClass, ServerWindowCaption);
    if (!InitializeDLL_Server())
        ShowMessage(nullptr, "Error initializing DLL");
}

TManager::~TManager()
{
    // Freeing the units that are left must not reach into a manager that is half gone.
    FUnits.disconnect();
    while (!FParts.empty()) {
        // Out of the list first, since its destructor may ask for another.
        const std::any last = std::move(FParts.back());
        FParts.pop_back();
    }
}

void TManager::WndProc(const Message& message)
{
    if (IsShuttingDown() || FClients.Handle(message))
        return;
    if (const auto route = FMessages.find(message.number); route != FMessages.end()) {
        // A copy, for the handler may replace itself.
        const MessageHandler handler = route->second;
        handler(message);
    }
}

void TManager::RunCommand(MainCommand command)
{
    if (IsShuttingDown())
        return;
    if (const auto route = FCommands.find(command); route != FCommands.end())
        route->second();
    else
        ShowUnderDevelopment();
}

void TManager::ShutdownManager()
{
    if (IsShuttingDown())
        return;
    SetShuttingDown(true);
    for (QWidget* window : QApplication::topLevelWidgets())
        window->setEnabled(false);
    FMainWindow.raise();
    const TWaitCursor waiting;

    // A topic that fails must keep neither the units connected nor the program running.
    const auto announce = [this](void (TManager::*stage)()) {
        TApplication::Guard("TManager", [&] { emit(this->*stage)(); });
    };
    FLines.EnableAutoAnswerServices(false);
    FlushWindowMessages(Handle());
    announce(&TManager::Closing);
    CloseClients();
    (void)SaveSettings(); // It logs a failure.
    announce(&TManager::SettingsSaved);

    AddStatusMessage(1, "Shutting Down...");
    const auto show = [this](const QString& text) { FMainWindow.ShowClosingStatus("Closing: " + text); };
    FUnits.DisconnectAllUnits([&](const QString& text) { show(text.isEmpty() ? "Units disconnected." : text); });
    show("Stopping register polling...");
    FLines.StopPolling();
    announce(&TManager::PollingStopped);
    show("Closing Comm Ports...");
    FLines.ClosePorts();

    show("Allowing any remaining timers to release...");
    AddStatusMessage(9, "Allowing any remaining timers to release...");
    WaitPumping(750ms);
    AddStatusMessage(1, "Shutdown Complete.");
    Clock::Sleep(250ms);
    // Again and again: a wait that is still unwinding would use up the event loop's only wake-up.
    (new Timer(
         ExitInterval, [] { QCoreApplication::exit(0); }, this))
        ->Start();
}

} // namespace telvo::manager
