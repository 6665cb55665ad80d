#pragma once

#include "platform/core/file_descriptor.h"
#include "platform/core/result.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace telvo {

/// What one client holds of a server. It lives until the client lets go or dies.
class TAutomationObject {
public:
    virtual ~TAutomationObject() = default;

    /// An exception becomes the failure of the call. The client waits without serving its windows, so be quick.
    virtual QJsonValue Invoke(int member, const QJsonArray& arguments) = 0;
};

/// Serves objects of one class to the programs of this installation, from the event loop and from any pump.
class TAutomationServer : public QObject {
public:
    using Factory = std::function<std::unique_ptr<TAutomationObject>()>;

    /// The objects go with the server.
    TAutomationServer(QString className, Factory factory);
    ~TAutomationServer() override;

    /// Fails when another process serves the class.
    Result<> Listen();

private:
    void Accept(QLocalSocket* socket);

    QString FClassName;
    Factory FFactory;
    TFileDescriptor FLock;
    std::unique_ptr<QLocalServer> FListener;
};

/// Whether the command line only asks to register or unregister the server, for which there is nothing to do.
bool IsRegistrationRun(int argc, char** argv);

} // namespace telvo
