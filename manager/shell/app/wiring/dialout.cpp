#include "manager/base/core/pumping.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/services/dialout/hand_off.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"

namespace telvo::manager {

void WireDialout(TManager& manager)
{
    auto& server = manager.Add<TDialServerLink>(manager.Handle());
    if (auto* const alarms = manager.Find<TCurrentAlarms>()) {
        manager.Add<THandOff>(*alarms, server);
        QObject::connect(&server, &TDialServerLink::ServerStarted, alarms, [&manager, alarms](MessageNumber number) {
            SetDialStatusMessage(number);
            manager.OnMessage(number, [alarms](const Message& message) {
                alarms->DialoutStatus(static_cast<int>(message.wParam), static_cast<int>(message.lParam));
            });
        });
    }

    QObject::connect(&manager, &TManager::Started, &server, [&server] {
        if (!Settings().options.useDialoutServer)
            return;
        AddStatusMessage(9, "Starting Dial Server...");
        server.StartDialServer();
        AddStatusMessage(10, "Done: 'Starting Dial Server'");
    });
    const auto followOption = [&server, wasUsed = Settings().options.useDialoutServer]() mutable {
        const bool used = Settings().options.useDialoutServer;
        if (std::exchange(wasUsed, used) == used)
            return;
        if (used)
            server.StartDialServer();
        else
            server.StopDialServer();
    };
    QObject::connect(&manager, &TManager::OptionsChanged, &server, followOption);
    QObject::connect(&manager, &TManager::Closing, &server, &TDialServerLink::StopDialServer);
}

} // namespace telvo::manager
