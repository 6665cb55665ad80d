#pragma once

#include "platform/messages/message.h"

#include <functional>
#include <memory>
#include <optional>

namespace telvo {

namespace messages {
class TWindowListing;
}

/// An address for messages. A form, or any other object, owns one as a member.
///
/// The handler runs on the thread that created the window, from Qt's event loop or from a pump, and the
/// window is destroyed on that thread, if need be by its own handler. Needs no application object.
class TMessageWindow {
public:
    /// The result goes to the sender of a sent message.
    using Handler = std::function<MessageParam(const Message&)>;

    /// Throws an `Exception` when the runtime folder cannot be used.
    explicit TMessageWindow(Handler handler);

    /// For a handler without a result; senders get 0.
    template <typename F>
    requires std::is_void_v<std::invoke_result_t<F&, const Message&>>
    explicit TMessageWindow(F handler)
        : TMessageWindow(Handler([handler = std::move(handler)](const Message& message) mutable {
              handler(message);
              return MessageParam{0};
          }))
    {
    }

    /// Discards what is still queued for the window.
    ~TMessageWindow();

    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    WindowHandle Handle() const { return FHandle; }

    /// Lets every process find the window by these names, in place of any earlier ones.
    /// Throws an `Exception` when the runtime folder cannot be written.
    void Publish(const QString& className, const QString& caption);

private:
    WindowHandle FHandle;
    std::unique_ptr<messages::TWindowListing> FListing;
};

/// Queues a message for a window of any thread or process, and never blocks. One sender's messages arrive
/// in order. False when the window (in another process: that process) is gone, or when a record would
/// have to leave the process.
bool PostTo(WindowHandle window, Message message);

/// Has the window handle the message, and returns the handler's result; nothing when the window or its
/// process is gone, or goes before it answers. A window of this thread is called at once.
///
/// While it waits the caller handles messages that are sent to its own windows, and no others, so two
/// threads may send to each other.
std::optional<MessageParam> SendTo(WindowHandle window, Message message);

/// Whether a window of any process has this handle now. Does not wait for the window's thread.
bool WindowExists(WindowHandle window);

/// The process that a window of any process belongs to, as the system knows it; nothing when that process is gone.
std::optional<qint64> ProcessOfWindow(WindowHandle window);

/// Discards the messages in `range` that were posted to a window of this process, and returns their count.
int FlushMessages(WindowHandle window, MessageRange range = {});

/// Sets what is told of an exception that escapes from the handler of a queued message. It is called on the
/// window's thread. The default writes a warning.
void SetMessageFailureHandler(std::function<void(const QString& text)> handler);

} // namespace telvo
