#include "manager/services/dialout/dial_server_link.h"

#include "manager/base/core/message_box.h"
#include "manager/base/core/status_log.h"

namespace telvo::manager {
namespace {

void Complain(const QString& text)
{
    PostMessageBox(text, NoTimeout, BoxButton::Ok, BoxType::Error);
}

} // namespace

TDialServerLink::TDialServerLink(WindowHandle window, Factory create) : FWindow(window), FCreate(std::move(create)) {}

bool TDialServerLink::StartDialServer()
{
    MessageNumber statusMessage = 0;
    try {
        FDialer = FCreate().Value();
        statusMessage = FDialer->IniClientWinMsg(FWindow);
    } catch (const Exception& exception) {
        AddStatusMessage(1, "TelvoDialer: " + MessageOf(exception));
        Complain("TelvoDialer creation failed");
        return false;
    }
    if (statusMessage != 0)
        AddStatusMessage(1, "TelvoDialer created.");
    else
        Complain("TelvoDialer creation failed, too many clients.");
    emit ServerStarted(statusMessage);
    return true;
}

void TDialServerLink::StopDialServer()
{
    if (!FDialer)
        return;
    try {
        std::exchange(FDialer, nullptr)->ReleaseClientWinMsg(FWindow);
        AddStatusMessage(1, "TelvoDialer released.");
    } catch (const Exception&) {
        Complain("Unable to release TelvoDialer");
    }
}

dialer::ITelvoDialer& TDialServerLink::Dialer() const
{
    if (!FDialer)
        throw Exception("The dial-out server is not running");
    return *FDialer;
}

} // namespace telvo::manager
