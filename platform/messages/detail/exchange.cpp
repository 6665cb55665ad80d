#include "platform/messages/detail/exchange.h"

#include "platform/messages/detail/window_table.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace telvo::messages {
namespace {

using namespace std::chrono_literals;

/// How long an ending process waits for a stopped peer to take its last messages.
constexpr auto ExitPatience = 5s;
/// The pause before trying again to accept a peer when the process is out of descriptors.
constexpr auto AcceptRetry = 100ms;

TReply ReplyOver(const std::shared_ptr<TConnection>& connection, std::uint32_t ticket)
{
    return TReply([connection, ticket](std::optional<MessageParam> result) {
        connection->Write({.kind = result ? FrameKind::Answer : FrameKind::NoAnswer,
                           .ticket = ticket,
                           .wParam = static_cast<std::int32_t>(result.value_or(0))});
    });
}

/// False for a frame that no program of ours writes.
bool Handle(const std::shared_ptr<TConnection>& connection, const Frame& frame)
{
    TWindowTable& windows = TWindowTable::Instance();
    const Message message{frame.number, frame.wParam, frame.lParam};
    switch (frame.kind) {
    case FrameKind::Post:
        windows.Enqueue({frame.window, message});
        return true;
    case FrameKind::Send:
        windows.Enqueue({frame.window, message, ReplyOver(connection, frame.ticket)});
        return true;
    case FrameKind::Probe:
        ReplyOver(connection, frame.ticket).Answer(windows.Find(frame.window) ? std::optional(0) : std::nullopt);
        return true;
    case FrameKind::Answer:
        connection->Answer(frame.ticket, frame.wParam);
        return true;
    case FrameKind::NoAnswer:
        connection->Answer(frame.ticket, std::nullopt);
        return true;
    }
    return false;
}

} // namespace

TExchange& TExchange::Instance()
{
    // Never freed, as its thread never ends.
    static auto* const exchange = new TExchange;
    return *exchange;
}

TExchange::TExchange()
{
    // The thread inherits the mask, and so leaves signals to the program's own threads.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread([this] {
        ::pthread_setname_np(::pthread_self(), "messages");
        for (;;)
            ServeOnce();
    }).detach();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);

    static const pid_t owner = ::getpid();
    std::atexit([] {
        if (::getpid() == owner)
            Instance().BeforeExit();
    });
}

int TExchange::Listen()
{
    const auto endpoint = std::make_shared<const Endpoint>(OpenEndpoint());
    const std::scoped_lock lock(FMutex);
    FEndpoint = endpoint;
    FChanged.Raise();
    return endpoint->number;
}

void TExchange::StopListening()
{
    const std::scoped_lock lock(FMutex);
    if (const auto endpoint = std::exchange(FEndpoint, nullptr))
        ::unlink(endpoint->path.constData());
    FChanged.Raise();
}

bool TExchange::Forward(Envelope envelope)
{
    const Frame frame{.kind = envelope.reply ? FrameKind::Send : FrameKind::Post,
                      .window = envelope.window,
                      .number = envelope.message.number,
                      .wParam = static_cast<std::int32_t>(envelope.message.wParam),
                      .lParam = static_cast<std::int32_t>(envelope.message.lParam)};
    return Write(frame, std::move(envelope.reply));
}

void TExchange::Probe(WindowHandle window, TReply reply)
{
    Write({.kind = FrameKind::Probe, .window = window}, std::move(reply));
}

bool TExchange::Write(const Frame& frame, TReply reply)
{
    const Connection connection = ConnectionTo(EndpointOf(frame.window));
    return connection && connection->Write(frame, std::move(reply));
}

TExchange::Connection TExchange::ConnectionTo(int endpoint)
{
    if (endpoint <= 0)
        return nullptr;
    const std::scoped_lock lock(FMutex);
    if (const auto found = FOutgoing.find(endpoint); found != FOutgoing.end())
        return found->second;

    TFileDescriptor socket = ConnectToEndpoint(endpoint);
    if (!socket)
        return nullptr;
    FConnections.push_back(std::make_shared<TConnection>(std::move(socket), FChanged));
    FChanged.Raise();
    return FOutgoing[endpoint] = FConnections.back();
}

void TExchange::BeforeExit()
{
    StopListening();
    std::unique_lock lock(FMutex);
    FServed.wait_for(lock, ExitPatience,
                     [this] { return std::ranges::none_of(FConnections, &TConnection::HasBacklog); });
}

void TExchange::ServeOnce()
{
    FChanged.Lower();
    std::unique_lock lock(FMutex);
    const auto endpoint = FEndpoint;
    const auto connections = FConnections;
    FServed.notify_all();
    lock.unlock();

    std::vector<pollfd> watched;
    for (const Connection& connection : connections) {
        const short events = connection->HasBacklog() ? POLLIN | POLLOUT : POLLIN;
        watched.push_back({connection->Descriptor(), events, 0});
    }
    watched.push_back({FChanged.Descriptor(), POLLIN, 0});
    watched.push_back({endpoint ? endpoint->socket.Get() : -1, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), -1) <= 0)
        return;

    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (watched[i].revents & POLLOUT)
            connections[i]->Drain();
        if (watched[i].revents & ~POLLOUT)
            Receive(connections[i]);
    }
    if (watched.back().revents != 0)
        Accept(*endpoint);
}

void TExchange::Accept(const Endpoint& endpoint)
{
    TFileDescriptor socket(::accept4(endpoint.socket.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (socket) {
        const std::scoped_lock lock(FMutex);
        FConnections.push_back(std::make_shared<TConnection>(std::move(socket), FChanged));
    } else if (errno == EMFILE || errno == ENFILE) {
        std::this_thread::sleep_for(AcceptRetry);
    }
}

void TExchange::Receive(const Connection& connection)
{
    const auto frames = connection->Read();
    if (!frames || !std::ranges::all_of(*frames, [&](const Frame& frame) { return Handle(connection, frame); }))
        Drop(connection);
}

void TExchange::Drop(const Connection& connection)
{
    {
        const std::scoped_lock lock(FMutex);
        std::erase(FConnections, connection);
        std::erase_if(FOutgoing, [&](const auto& entry) { return entry.second == connection; });
    }
    connection->Close();
}

} // namespace telvo::messages
