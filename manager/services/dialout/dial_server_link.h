#pragma once

#include "common/dialout/dialer_automation.h"

#include <QObject>

#include <functional>
#include <memory>

namespace telvo::manager {

/// The manager's hold on the dial-out server, which runs for as long as it is held. Nothing here pumps.
class TDialServerLink : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<Result<std::unique_ptr<dialer::ITelvoDialer>>()>;

    /// The server is to post the ends of alarms to `window`.
    explicit TDialServerLink(WindowHandle window, Factory create = dialer::CoTelvoDialer);

    /// Also replaces a server that has gone. The operator is told of a failure.
    bool StartDialServer();
    void StopDialServer();

    bool HasServer() const { return FDialer != nullptr; }
    /// Throws an `Exception` when there is none.
    dialer::ITelvoDialer& Dialer() const;

signals:
    /// A server has been taken hold of. Ids that were given out before mean nothing to it.
    void ServerStarted(telvo::MessageNumber statusMessage);

private:
    const WindowHandle FWindow;
    const Factory FCreate;
    std::unique_ptr<dialer::ITelvoDialer> FDialer;
};

} // namespace telvo::manager
