#pragma once

#include "platform/core/file_descriptor.h"
#include "platform/messages/detail/envelope.h"
#include "platform/messages/detail/wake_signal.h"

#include <QByteArray>

#include <map>
#include <mutex>

namespace telvo::messages {

enum class FrameKind : std::uint32_t { Post, Send, Probe, Answer, NoAnswer };

/// What travels between processes, in the machine's byte order. An answer's result is its `wParam`.
struct Frame {
    FrameKind kind = FrameKind::Post;
    /// Pairs a request with its answer.
    std::uint32_t ticket = 0;
    WindowHandle window = NoWindow;
    MessageNumber number = 0;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
};

/// A socket to another process. Any thread writes, without blocking; only the exchange's thread reads.
class TConnection {
public:
    /// `backlogSignal` is raised when the socket is full and `Drain` will have to be called.
    TConnection(TFileDescriptor socket, TWakeSignal& backlogSignal);

    int Descriptor() const { return FSocket.Get(); }

    /// False when the peer is gone. A `reply` gets the peer's answer, or nothing if the peer goes first.
    bool Write(Frame frame, TReply reply = {});
    bool HasBacklog();
    void Drain();

    /// The whole frames that have arrived; nothing at all when the peer has closed.
    std::optional<std::vector<Frame>> Read();
    void Answer(std::uint32_t ticket, std::optional<MessageParam> result);
    void Close();

private:
    bool WriteBacklog();

    const TFileDescriptor FSocket;
    TWakeSignal& FBacklogSignal;
    QByteArray FReceived;

    std::mutex FMutex;
    QByteArray FBacklog;
    std::map<std::uint32_t, TReply> FAwaited;
    std::uint32_t FLastTicket = 0;
    bool FBroken = false;
};

} // namespace telvo::messages
