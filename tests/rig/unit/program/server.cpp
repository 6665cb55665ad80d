#include "tests/rig/unit/program/server.h"

#include "tests/rig/unit/model/control_address.h"
#include "tests/rig/unit/program/commands.h"
#include "tests/rig/unit/program/station.h"

#include <array>
#include <iostream>
#include <poll.h>
#include <system_error>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

timespec TimeUntil(Instant due)
{
    const auto left = std::max<std::chrono::nanoseconds>(due - steady_clock::now(), 0ns);
    return {.tv_sec = left / 1s, .tv_nsec = (left % 1s).count()};
}

} // namespace

TStationServer::TStationServer(TStation& station) : FStation(station)
{
    FClients.push_back({TFileDescriptor(::dup(STDIN_FILENO)), true});
}

void TStationServer::Listen(const QByteArray& socketName)
{
    const ControlAddress address(socketName);
    FListener.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::bind(FListener.Get(), address.Get(), address.size) != 0 || ::listen(FListener.Get(), SOMAXCONN) != 0)
        throw std::system_error(errno, std::generic_category(), "control socket");
}

void TStationServer::Run()
{
    for (;;)
        ServeOnce();
}

void TStationServer::ServeOnce()
{
    enum { Wire, Listener, FirstClient };
    const timespec timeout = TimeUntil(FStation.Serve(steady_clock::now()));
    std::vector<pollfd> watched{{FStation.wire.Descriptor(), POLLIN}, {FListener.Get(), POLLIN}};
    for (const Client& client : FClients)
        watched.push_back({client.input.Get(), POLLIN});
    if (::ppoll(watched.data(), watched.size(), &timeout, nullptr) <= 0)
        return;

    if (watched[Wire].revents)
        FStation.Receive(steady_clock::now());
    for (std::size_t index = 0; index < FClients.size(); ++index) {
        if (watched[FirstClient + index].revents)
            ServeClient(FClients[index]);
    }
    std::erase_if(FClients, [](const Client& client) { return !client.input; });
    if (watched[Listener].revents)
        FClients.push_back({TFileDescriptor(::accept4(FListener.Get(), nullptr, nullptr, SOCK_CLOEXEC))});
}

void TStationServer::ServeClient(Client& client)
{
    std::array<char, 65536> block;
    const ssize_t count = TEMP_FAILURE_RETRY(::read(client.input.Get(), block.data(), block.size()));
    if (count <= 0)
        return client.input.Reset();
    client.pending.append(block.data(), count);
    for (qsizetype end = 0; (end = client.pending.indexOf('\n')) >= 0; client.pending.remove(0, end + 1)) {
        const QByteArray answer = Execute(FStation, client.pending.left(end)) + '\n';
        // A signal that the command changes is to have changed when its answer arrives.
        FStation.wire.Serve(steady_clock::now());
        if (client.isConsole)
            std::cout << answer.toStdString() << std::flush;
        else
            SendAll(client.input.Get(), answer);
    }
}

} // namespace telvo::rig
