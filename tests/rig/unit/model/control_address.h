#pragma once

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace telvo::rig {

/// The control socket is abstract: it leaves no file behind, and no folder's name is too long for it.
struct ControlAddress {
    explicit ControlAddress(const QByteArray& name)
    {
        const QByteArray path = ('\0' + name).left(sizeof address.sun_path);
        std::ranges::copy(path, address.sun_path);
        size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    }

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address); }

    sockaddr_un address{.sun_family = AF_UNIX};
    socklen_t size = 0;
};

/// False when the other end is gone.
inline bool SendAll(int socket, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        if (count < 0)
            return false;
        bytes = bytes.sliced(count);
    }
    return true;
}

} // namespace telvo::rig
