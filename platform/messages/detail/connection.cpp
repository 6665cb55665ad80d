#include "platform/messages/detail/connection.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace telvo::messages {
namespace {

constexpr std::size_t FramesPerRead = 1024;

bool IsTemporary(int error)
{
    return error == EAGAIN || error == EINTR || error == ENOBUFS || error == ENOMEM;
}

} // namespace

TConnection::TConnection(TFileDescriptor socket, TWakeSignal& backlogSignal)
    : FSocket(std::move(socket)), FBacklogSignal(backlogSignal)
{
}

bool TConnection::Write(Frame frame, TReply reply)
{
    const std::scoped_lock lock(FMutex);
    if (FBroken)
        return false;
    if (reply)
        frame.ticket = ++FLastTicket;

    const bool wasIdle = FBacklog.isEmpty();
    FBacklog.append(reinterpret_cast<const char*>(&frame), sizeof frame);
    if (wasIdle && !WriteBacklog())
        return false;
    if (wasIdle && !FBacklog.isEmpty())
        FBacklogSignal.Raise();

    if (reply)
        FAwaited.emplace(frame.ticket, std::move(reply));
    return true;
}

bool TConnection::HasBacklog()
{
    const std::scoped_lock lock(FMutex);
    return !FBacklog.isEmpty();
}

void TConnection::Drain()
{
    const std::scoped_lock lock(FMutex);
    WriteBacklog();
}

bool TConnection::WriteBacklog()
{
    const ssize_t written = ::send(Descriptor(), FBacklog.constData(), FBacklog.size(), MSG_NOSIGNAL);
    if (written >= 0) {
        FBacklog.remove(0, written);
    } else if (!IsTemporary(errno)) {
        FBroken = true;
        FBacklog.clear();
    }
    return !FBroken;
}

std::optional<std::vector<Frame>> TConnection::Read()
{
    std::array<char, FramesPerRead * sizeof(Frame)> buffer;
    const ssize_t count = ::recv(Descriptor(), buffer.data(), buffer.size(), 0);
    if (count == 0 || (count < 0 && !IsTemporary(errno)))
        return std::nullopt;
    if (count > 0)
        FReceived.append(buffer.data(), count);

    std::vector<Frame> frames(FReceived.size() / sizeof(Frame));
    if (const std::size_t size = frames.size() * sizeof(Frame); size > 0) {
        std::memcpy(frames.data(), FReceived.constData(), size);
        FReceived.remove(0, static_cast<qsizetype>(size));
    }
    return frames;
}

void TConnection::Answer(std::uint32_t ticket, std::optional<MessageParam> result)
{
    std::unique_lock lock(FMutex);
    auto awaited = FAwaited.extract(ticket);
    lock.unlock();
    if (awaited)
        awaited.mapped().Answer(result);
}

void TConnection::Close()
{
    std::map<std::uint32_t, TReply> unanswered;
    const std::scoped_lock lock(FMutex);
    ::shutdown(Descriptor(), SHUT_RDWR);
    FBroken = true;
    FBacklog.clear();
    unanswered.swap(FAwaited);
}

} // namespace telvo::messages
