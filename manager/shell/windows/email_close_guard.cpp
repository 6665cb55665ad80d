#include "manager/shell/windows/email_close_guard.h"

#include "manager/base/core/message_box.h"
#include "manager/services/email/email_calls.h"
#include "platform/core/timer.h"

#include <QApplication>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto AbortQuestionTimeout = 15s;

} // namespace

TEmailCloseGuard::TEmailCloseGuard(TdmVedaz& calls, QWidget& mainWindow) : FCalls(calls), FMainWindow(mainWindow)
{
    connect(&calls, &TdmVedaz::Aborted, this, &TEmailCloseGuard::CallAborted);
}

bool TEmailCloseGuard::MayClose()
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

void TEmailCloseGuard::AbortCall()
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

void TEmailCloseGuard::CallAborted()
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

} // namespace telvo::manager
