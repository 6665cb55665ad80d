#include "platform/messages/message_window.h"

#include "platform/messages/detail/endpoint.h"
#include "platform/messages/detail/exchange.h"
#include "platform/messages/detail/window_listing.h"
#include "platform/messages/detail/window_table.h"

#include <sys/socket.h>
#include <unistd.h>

namespace telvo {

using namespace messages;

namespace {

/// Where a waiting thread finds its answer.
class TAnswerSlot : public std::enable_shared_from_this<TAnswerSlot> {
public:
    TReply Reply()
    {
        return TReply([self = shared_from_this()](std::optional<MessageParam> result) {
            self->FResult = result;
            self->FAnswered = true;
            self->FQueue->Signal().Raise();
        });
    }

    /// Returns false when `timeout` passed first.
    bool Await(std::chrono::milliseconds timeout, const MessageFilter& serve)
    {
        return FQueue->Serve([this] { return FAnswered.load(); }, timeout, serve);
    }

    std::optional<MessageParam> Result() const { return FResult; }

private:
    std::shared_ptr<TWindowQueue> FQueue = TWindowQueue::Current();
    std::optional<MessageParam> FResult;
    std::atomic<bool> FAnswered = false;
};

bool Route(Envelope envelope)
{
    TWindowTable& windows = TWindowTable::Instance();
    if (windows.IsLocal(envelope.window))
        return windows.Enqueue(std::move(envelope));
    return !envelope.message.record.has_value() && TExchange::Instance().Forward(std::move(envelope));
}

} // namespace

TMessageWindow::TMessageWindow(Handler handler) : FHandle(TWindowTable::Instance().Add(std::move(handler))) {}

TMessageWindow::~TMessageWindow()
{
    FListing.reset();
    TWindowTable::Instance().Remove(FHandle);
}

void TMessageWindow::Publish(const QString& className, const QString& caption)
{
    if (!FListing)
        FListing = std::make_unique<TWindowListing>(FHandle);
    FListing->Write(className, caption);
}

bool PostTo(WindowHandle window, Message message)
{
    return Route({window, std::move(message)});
}

std::optional<MessageParam> SendTo(WindowHandle window, Message message)
{
    if (const auto local = TWindowTable::Instance().Find(window); local && local->queue == TWindowQueue::Current())
        return local->handler(message);

    const auto slot = std::make_shared<TAnswerSlot>();
    Route({window, std::move(message), slot->Reply()});
    slot->Await(Forever, MessageFilter::SentOnly());
    return slot->Result();
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the reply holds the slot, and the slot only a copy of its result

bool WindowExists(WindowHandle window)
{
    if (TWindowTable::Instance().IsLocal(window))
        return TWindowTable::Instance().Find(window) != nullptr;

    // A process that is too slow to answer is stopped, not gone.
    constexpr std::chrono::seconds Patience{5};
    const auto slot = std::make_shared<TAnswerSlot>();
    TExchange::Instance().Probe(window, slot->Reply());
    return !slot->Await(Patience, MessageFilter::Nothing()) || slot->Result().has_value();
}

std::optional<qint64> ProcessOfWindow(WindowHandle window)
{
    if (TWindowTable::Instance().IsLocal(window))
        return TWindowTable::Instance().Find(window) ? std::optional<qint64>(::getpid()) : std::nullopt;
    // The process that listens on the window's endpoint, as the system tells of a peer.
    const TFileDescriptor socket = ConnectToEndpoint(EndpointOf(window));
    ucred peer{};
    socklen_t length = sizeof peer;
    if (!socket || ::getsockopt(socket.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.pid <= 0)
        return std::nullopt;
    return peer.pid;
}

int FlushMessages(WindowHandle window, MessageRange range)
{
    const auto local = TWindowTable::Instance().Find(window);
    return local ? local->queue->Discard(window, {.posted = {range}, .sent = false}) : 0;
}

void SetMessageFailureHandler(std::function<void(const QString& text)> handler)
{
    TWindowTable::Instance().SetFailureHandler(std::move(handler));
}

} // namespace telvo
