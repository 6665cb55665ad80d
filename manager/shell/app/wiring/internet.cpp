#include "manager/services/delivery/internet_control.h"
#include "manager/services/email/email_calls.h"
#include "manager/services/schedule/core/poll_runner.h"
#include "manager/services/webstatus/logos/default_logos.h"
#include "manager/services/webstatus/report/web_status.h"
#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"
#include "platform/ui/desktop.h"

#include <QApplication>
#include <QPointer>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto AbortQuestionTimeout = 15s;

/// Keeps the manager open during an e-mail call, and closes it once a call that the operator aborted has ended.
class TCloseGuard : public QObject {
public:
    TCloseGuard(TdmVedaz& calls, QWidget& mainWindow) : FCalls(calls), FMainWindow(mainWindow)
    {
        connect(&calls, &TdmVedaz::Aborted, this, &TCloseGuard::CallAborted);
    }

    bool MayClose()
    {
        if (!FCalls.IsBusy())
            return true;
        const BoxResult answer = TimedMessageBox("Cannot close while receiving an email from a remote unit.  Would you "
                                                 "like to abort the incoming call and close anyway?",
                                                 AbortQuestionTimeout, BoxButton::Yes | BoxButton::No, BoxType::Error);
        if (answer != BoxResult::No && !FWaiting)
            AbortCall();
        return false;
    }

private:
    void AbortCall()
    {
        FWaiting.emplace();
        FActive = QApplication::activeWindow();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->isEnabled()) {
                window->setEnabled(false);
                FDisabled.emplace_back(window);
            }
        }
        FCalls.Abort();
    }

    void CallAborted()
    {
        Timer::SingleShot(0ms, this, [this] { FMainWindow.close(); });
        for (const QPointer<QWidget>& window : std::exchange(FDisabled, {})) {
            if (window)
                window->setEnabled(true);
        }
        if (FActive)
            FActive->activateWindow();
        FWaiting.reset();
    }

    TdmVedaz& FCalls;
    QWidget& FMainWindow;
    std::optional<TWaitCursor> FWaiting;
    QPointer<QWidget> FActive;
    std::vector<QPointer<QWidget>> FDisabled;
};

} // namespace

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
    auto& guard = manager.Add<TCloseGuard>(calls, manager.MainWindow());
    manager.Hooks().takeEmailCall = [&calls](int portIndex) { return calls.HandleVedaz(portIndex); };
    manager.Hooks().mayClose = [&guard] { return guard.MayClose(); };
}

} // namespace telvo::manager
