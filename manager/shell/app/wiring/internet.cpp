#include "manager/services/delivery/internet_control.h"
#include "manager/services/email/email_calls.h"
#include "manager/services/schedule/core/poll_runner.h"
#include "manager/services/webstatus/logos/default_logos.h"
#include "manager/services/webstatus/report/web_status.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "manager/shell/windows/email_close_guard.h"

namespace telvo::manager {

void WireDelivery(TManager& manager)
{
    auto& delivery = manager.Add<TdmInternetControl>(manager.Lines());
    QObject::connect(&manager, &TManager::PollingStopped, [&delivery] { delivery.Shutdown(); });
    auto& web = manager.Add<TWebStatus>(manager.Units(), delivery);
    manager.Find<TPollRunner>()->updateWebStatus = std::bind_front(&TWebStatus::UpdateWebStatus, &web);
    InstallDefaultLogos();
}

void WireEmailCalls(TManager& manager)
{
    auto& calls = manager.Add<TdmVedaz>(manager.Lines(), *manager.Find<TdmInternetControl>());
    auto& guard = manager.Add<TEmailCloseGuard>(calls, manager.MainWindow());
    manager.Hooks().takeEmailCall = [&calls](int portIndex) { return calls.HandleVedaz(portIndex); };
    manager.Hooks().mayClose = [&guard] { return guard.MayClose(); };
}

} // namespace telvo::manager
