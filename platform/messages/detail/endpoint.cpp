#include "platform/messages/detail/endpoint.h"

#include "platform/core/folders.h"
#include "platform/core/result.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace telvo::messages {
namespace {

QByteArray SocketPath(const QString& folder, int number)
{
    return QFile::encodeName(QString("%1/messages-%2.socket").arg(folder).arg(number));
}

TFileDescriptor NewSocket()
{
    return TFileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

/// Calls `bind` or `connect`.
bool Attach(int (*call)(int, const sockaddr*, socklen_t), const TFileDescriptor& socket, const QByteArray& path)
{
    sockaddr_un address{.sun_family = AF_UNIX};
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    return socket && call(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

void RemoveDeadSockets(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList({"messages-*.socket"}, QDir::System)) {
        const QByteArray path = QFile::encodeName(file.filePath());
        const TFileDescriptor socket = NewSocket();
        if (!Attach(::connect, socket, path) && errno == ECONNREFUSED)
            ::unlink(path.constData());
    }
}

[[noreturn]] void Fail(const QString& folder)
{
    const QString reason = qt_error_string(errno);
    throw Exception(QString("Cannot open a message socket in %1: %2").arg(folder, reason));
}

} // namespace

Endpoint OpenEndpoint()
{
    const QString folder = RuntimeFolder();
    // The lock also keeps others from taking a socket for dead between its `bind` and its `listen`.
    const TFileDescriptor counter(
        ::open(QFile::encodeName(folder + "/messages.counter").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!counter || TEMP_FAILURE_RETRY(::flock(counter.Get(), LOCK_EX)) != 0)
        Fail(folder);
    RemoveDeadSockets(folder);

    unsigned last = 0;
    if (::pread(counter.Get(), &last, sizeof last, 0) < 0)
        Fail(folder);
    for (int attempt = 0; attempt < LastEndpoint; ++attempt) {
        last = last % LastEndpoint + 1;
        const int number = static_cast<int>(last);
        Endpoint endpoint{number, SocketPath(folder, number), NewSocket()};
        if (!Attach(::bind, endpoint.socket, endpoint.path)) {
            if (errno == EADDRINUSE)
                continue;
            Fail(folder);
        }
        if (::listen(endpoint.socket.Get(), SOMAXCONN) != 0 || ::pwrite(counter.Get(), &last, sizeof last, 0) < 0)
            Fail(folder);
        return endpoint;
    }
    throw Exception("Too many programs are running in " + folder);
}

TFileDescriptor ConnectToEndpoint(int number)
{
    try {
        TFileDescriptor socket = NewSocket();
        if (Attach(::connect, socket, SocketPath(RuntimeFolder(), number)))
            return socket;
    } catch (const Exception& exception) {
        qWarning("%s", exception.what());
    }
    return {};
}

} // namespace telvo::messages
