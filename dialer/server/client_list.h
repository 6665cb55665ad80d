#pragma once

#include "common/dialout/telvo_dialer.h"
#include "dialer/base/dialer_log.h"
#include "platform/messages/message.h"

#include <QObject>

#include <vector>

namespace telvo::dialer {

/// The automation clients, and the windows that they want told when an alarm ends.
class TClientList : public QObject {
    Q_OBJECT

public:
    explicit TClientList(TDialerLog& log) : FLog(log) {}

    int ClientCount() const { return FClientCount; }
    void ClientCame() { Count(+1); }
    void ClientLeft() { Count(-1); }

    /// Returns the number of the status message. A window that is added twice is told twice.
    MessageNumber AddWindow(WindowHandle window);
    bool RemoveWindow(WindowHandle window);
    void PostClientStatus(int id, AlarmStatus status);

signals:
    void LastClientLeft();

private:
    void Count(int change);

    TDialerLog& FLog;
    int FClientCount = 0;
    std::vector<WindowHandle> FWindows;
    const MessageNumber FStatusMessage = RegisteredMessage(AlarmStatusMessageName);
};

} // namespace telvo::dialer
