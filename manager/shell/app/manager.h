#pragma once

#include "manager/base/core/message_box.h"
#include "manager/base/core/unit_database.h"
#include "manager/link/dialogs/session_windows.h"
#include "manager/link/lines/lines.h"
#include "manager/link/session/client_requests.h"
#include "manager/link/session/open_units.h"
#include "manager/shell/windows/main_window.h"
#include "platform/messages/message_window.h"

#include <QObject>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace telvo::manager {

/// Questions that one topic puts and another answers. Each may be empty.
struct ManagerHooks {
    /// Gives a unit without a window its own, which takes over the session that was opened for `reason`.
    std::function<void(const POnlineUnit& unit, OpenReason reason)> showUnitWindow;
    /// Gets an answered call first when [Options] EmailServer is set. False leaves the call to Modbus.
    std::function<bool(int portIndex)> takeEmailCall;
    /// False keeps the manager running. Not asked when a signal ends the program.
    std::function<bool()> mayClose;
};

/// Owns everything that lives as long as the manager runs. The files in wiring/ add their topics to it, and connect
/// them to its commands, messages and signals.
class TManager : public QObject {
    Q_OBJECT

public:
    using MessageHandler = std::function<void(const Message&)>;

    /// Makes this process the library's server.
    TManager();
    ~TManager() override;

    TfrmHCCMain& MainWindow() { return FMainWindow; }
    TdmUnitDB& Database() { return FDatabase; }
    TLines& Lines() { return FLines; }
    TOpenUnits& Units() { return FUnits; }
    ManagerHooks& Hooks() { return FHooks; }
    /// The address under which other threads and programs know the main window.
    WindowHandle Handle() const { return FWindow.Handle(); }

    /// Makes a service or a window. They are destroyed last first, after shutdown, and before all of the above.
    template <typename T, typename... Arguments>
    T& Add(Arguments&&... arguments)
    {
        const auto part = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        FParts.emplace_back(part);
        return *part;
    }

    /// What `Add` made of that type; null before then.
    template <typename T>
    T* Find() const
    {
        for (const std::any& part : FParts) {
            if (const auto* found = std::any_cast<std::shared_ptr<T>>(&part))
                return found->get();
        }
        return nullptr;
    }

    // Each replaces an earlier handler, and none is called once shutdown has begun.

    /// A command without a handler tells the operator that it is under development.
    void OnCommand(MainCommand command, std::function<void()> handler) { FCommands[command] = std::move(handler); }
    void OnMessage(MessageNumber number, MessageHandler handler) { FMessages[number] = std::move(handler); }

    /// Disconnects the units, ends the threads and leaves the event loop, once. Every wait is bounded.
    void ShutdownManager();

signals:
    /// Every topic is wired, and the splash window is about to close.
    void Started();
    /// The options dialog was left with OK.
    void OptionsChanged();
    /// Nobody has moved the mouse for too long. The clients are closed next, and the units 10 seconds later.
    void InactivityExpired();

    /// A unit has called that is not in the unit table.
    void UnknownUnitCalled(const QString& name, const QString& unitIdText);
    /// An incoming Modbus call is over, and its unit released.
    void IncomingCallHandled();

    // The stages of shutdown, in this order.

    /// Stop timers and whatever would open a unit. The units are still connected.
    void Closing();
    void SettingsSaved();
    /// The units are gone and the ports not yet closed: the moment to give back a borrowed port.
    void PollingStopped();

private:
    void WndProc(const Message& message);
    void RunCommand(MainCommand command);

    TMessageBoxHost FBoxes;
    TfrmHCCMain FMainWindow;
    TdmUnitDB FDatabase;
    TSessionWindows FSessionWindows;
    TLines FLines{DialWithDialog};
    TOpenUnits FUnits{FDatabase, FLines, FSessionWindows};
    TClientRequests FClients{FUnits};
    ManagerHooks FHooks;
    std::map<MainCommand, std::function<void()>> FCommands;
    std::map<MessageNumber, MessageHandler> FMessages;
    std::vector<std::any> FParts;
    TMessageWindow FWindow;
};

} // namespace telvo::manager
