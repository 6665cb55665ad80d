#include "tests/support/network.h"

#include "platform/core/file_descriptor.h"
#include "platform/core/result.h"
#include "tests/support/wait.h"

#include <QRandomGenerator>

#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace telvo::test {
namespace {

// Below the range from which the system gives ports to outgoing connections.
constexpr int FirstPort = 20000;
constexpr int EndPort = 32000;

bool TryPort(int (*operation)(int, const sockaddr*, socklen_t), int port)
{
    const TFileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
    return operation(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

/// Claims a port among all tests on the machine, by an abstract socket name that goes with the process.
bool Claim(int port)
{
    static std::vector<TFileDescriptor> claims;
    TFileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{AF_UNIX};
    std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "telvo-test-port-%d", port);
    if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    claims.push_back(std::move(socket));
    return true;
}

} // namespace

int FreeTcpPort()
{
    for (int tries = FirstPort; tries < EndPort; ++tries) {
        const int port = QRandomGenerator::global()->bounded(FirstPort, EndPort);
        if (Claim(port) && TryPort(::bind, port))
            return port;
    }
    throw Exception("There is no free TCP port");
}

void WaitForTcpPort(int port)
{
    if (!WaitFor([port] { return TryPort(::connect, port); }))
        throw Exception(QString("Nothing listens on port %1").arg(port));
}

} // namespace telvo::test
