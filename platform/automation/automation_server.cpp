#include "platform/automation/automation_server.h"

#include "platform/automation/automation_wire.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>

namespace telvo {
namespace {

using namespace automation;

QByteArray ReplyTo(const std::function<QJsonValue()>& work)
{
    try {
        return ToLine({{ResultKey, work()}});
    } catch (const std::exception& exception) {
        return ToLine({{ErrorKey, MessageOf(exception)}});
    }
}

/// `object` is held by value, as the connection may end while a call pumps.
void Serve(const QPointer<QLocalSocket>& socket, const std::shared_ptr<TAutomationObject> object)
{
    while (socket && socket->canReadLine()) {
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        const QByteArray reply = ReplyTo([&] {
            if (!request[MemberKey].isDouble() || !request[ArgumentsKey].isArray())
                throw Exception("The request is malformed");
            return object->Invoke(request[MemberKey].toInt(), request[ArgumentsKey].toArray());
        });
        if (socket) {
            socket->write(reply);
            socket->flush();
        }
    }
    if (socket && socket->bytesAvailable() > MaxLineLength)
        socket->abort();
}

} // namespace

TAutomationServer::TAutomationServer(QString className, Factory factory)
    : FClassName(std::move(className)), FFactory(std::move(factory)), FListener(std::make_unique<QLocalServer>())
{
    connect(FListener.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FListener->nextPendingConnection())
            Accept(socket);
    });
}

TAutomationServer::~TAutomationServer() = default;

Result<> TAutomationServer::Listen()
{
    const QString path = SocketPath(FClassName);
    FLock.Reset(::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!FLock || ::flock(FLock.Get(), LOCK_EX | LOCK_NB) != 0)
        return Error{FClassName + " is being served by another program"};
    // With the lock in hand, a socket that is there was left by a crash.
    QLocalServer::removeServer(path);
    if (!FListener->listen(path))
        return Error{QString("Cannot serve %1: %2").arg(FClassName, FListener->errorString())};
    return {};
}

void TAutomationServer::Accept(QLocalSocket* socket)
{
    const auto object = std::make_shared<std::shared_ptr<TAutomationObject>>();
    socket->write(ReplyTo([&] {
        *object = FFactory();
        return QJsonValue(true);
    }));
    socket->flush();

    // Queued, so that no call runs inside the socket's own code.
    const auto serve = [socket, object] {
        if (*object)
            Serve(socket, *object);
    };
    const auto release = [socket, object] {
        object->reset();
        socket->deleteLater();
    };
    connect(socket, &QLocalSocket::readyRead, socket, serve, Qt::QueuedConnection);
    connect(socket, &QLocalSocket::disconnected, socket, release, Qt::QueuedConnection);
    if (socket->state() != QLocalSocket::ConnectedState)
        release();
}

bool IsRegistrationRun(int argc, char** argv)
{
    const QRegularExpression registration("^[-/](un)?regserver$", QRegularExpression::CaseInsensitiveOption);
    return std::any_of(argv + 1, argv + argc, [&](const char* word) { return registration.match(word).hasMatch(); });
}

} // namespace telvo
