#include "manager/link/dialogs/session_windows.h"

#include "manager/link/dialogs/logon_dialog.h"
#include "manager/link/dialogs/progress_dialogs.h"
#include "platform/modem_dialog/dial_progress.h"
#include "platform/ui/modal.h"

namespace telvo::manager {

std::unique_ptr<TConnectProgress> TSessionWindows::ShowConnecting(const QString& caption, std::function<void()> abort)
{
    auto dialog = std::make_unique<TfrmConnecting>(caption, std::move(abort));
    dialog->show();
    return dialog;
}

std::unique_ptr<TDisconnectProgress> TSessionWindows::ShowDisconnecting(const QString& caption)
{
    auto dialog = std::make_unique<TfrmDisconnecting>(caption);
    dialog->show();
    return dialog;
}

bool TSessionWindows::AskLogon(TLogon& logon)
{
    TfrmEnterPassword dialog(logon);
    dialog.PrepareLogin(true);
    return RunModal(dialog);
}

bool TSessionWindows::ShowLogon(TLogon& logon, const QString& userName, const QString& password)
{
    return TfrmEnterPassword(logon).Login(userName, password);
}

Result<> DialWithDialog(TModem& modem, const DialPlan& plan)
{
    return DialWithProgress(nullptr, modem, plan);
}

} // namespace telvo::manager
