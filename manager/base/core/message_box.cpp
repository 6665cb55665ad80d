#include "manager/base/core/message_box.h"

#include "manager/base/core/application.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/status_log.h"

#include <atomic>
#include <utility>

namespace telvo::manager {

namespace {

constexpr qsizetype LongestPostedText = 1024;

TMessageBoxHost* Host = nullptr;
/// All that other threads see of the host.
std::atomic<WindowHandle> HostWindow = NoWindow;

void ShowPostedBox(const Message& message)
{
    if (const auto* box = message.Record<MessageBoxRequest>())
        TimedMessageBox(box->text, box->timeout, box->buttons, box->type);
}

} // namespace

TMessageBoxHost::TMessageBoxHost(Presenter presenter)
    : FPresenter(std::move(presenter)), FWindow(&ShowPostedBox), FOuter(std::exchange(Host, this))
{
    HostWindow = FWindow.Handle();
}

TMessageBoxHost::~TMessageBoxHost()
{
    Host = FOuter;
    HostWindow = Host ? Host->FWindow.Handle() : NoWindow;
}

BoxResult TimedMessageBox(const QString& text, std::chrono::seconds timeout, BoxButtons buttons, BoxType type)
{
    AddStatusMessage(1, text);
    if (IsShuttingDown() || !Host)
        return BoxResult::None;
    // A copy, since the host may go while the box is open.
    const TMessageBoxHost::Presenter present = Host->FPresenter;
    return present({text, timeout, buttons, type});
}

void PostMessageBox(const QString& text, std::chrono::seconds timeout, BoxButtons buttons, BoxType type)
{
    const MessageBoxRequest box{text.left(LongestPostedText), timeout, buttons, type};
    if (!PostTo(HostWindow, {.number = WM_ASYNC_MESSAGE, .record = box}))
        AddStatusMessage(1, box.text);
}

void ReportLowResources()
{
    AddStatusMessage(1, "Low Resource Error");
    PostMessageBox("There are not enough free resources. Please close some forms before continuing.", NoTimeout,
                   BoxButton::Ok, BoxType::Error);
}

void ShowUnderDevelopment()
{
    TimedMessageBox(
        QString("This feature is still under development...\nSee %1 for information and updates.").arg(MakerWebAddress),
        NoTimeout, BoxButton::Ok, BoxType::Information);
}

} // namespace telvo::manager
