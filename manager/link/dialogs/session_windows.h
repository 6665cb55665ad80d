#pragma once

#include "manager/link/session/session_dialogs.h"
#include "platform/modem/redialer.h"

namespace telvo::manager {

/// "Connecting", "Disconnecting" and "Unit Logon".
class TSessionWindows final : public TSessionDialogs {
public:
    std::unique_ptr<TConnectProgress> ShowConnecting(const QString& caption, std::function<void()> abort) override;
    std::unique_ptr<TDisconnectProgress> ShowDisconnecting(const QString& caption) override;
    bool AskLogon(TLogon& logon) override;
    bool ShowLogon(TLogon& logon, const QString& userName, const QString& password) override;
};

/// The `TLines::Dialer` that shows "Dial Progress".
Result<> DialWithDialog(TModem& modem, const DialPlan& plan);

} // namespace telvo::manager
