#pragma once

#include "platform/messages/detail/connection.h"
#include "platform/messages/detail/endpoint.h"

#include <condition_variable>
#include <memory>

namespace telvo::messages {

/// Carries messages to and from other processes.
///
/// A thread of its own moves whatever arrives into the windows' queues, however busy their threads are,
/// so two processes that flood each other never deadlock.
class TExchange {
public:
    static TExchange& Instance();

    /// Opens this process's endpoint and returns its number. Throws an `Exception` on failure.
    int Listen();
    void StopListening();

    /// False when the window's process is gone.
    bool Forward(Envelope envelope);
    /// `reply` gets a result when the window exists.
    void Probe(WindowHandle window, TReply reply);

private:
    using Connection = std::shared_ptr<TConnection>;

    TExchange();
    bool Write(const Frame& frame, TReply reply);
    Connection ConnectionTo(int endpoint);
    void BeforeExit();

    void ServeOnce();
    void Accept(const Endpoint& endpoint);
    void Receive(const Connection& connection);
    void Drop(const Connection& connection);

    TWakeSignal FChanged;
    std::mutex FMutex;
    std::condition_variable FServed;
    std::shared_ptr<const Endpoint> FEndpoint;
    std::vector<Connection> FConnections;
    std::map<int, Connection> FOutgoing;
};

} // namespace telvo::messages
