#pragma once

#include "platform/messages/message.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace telvo::messages {

/// The duty to answer a sender exactly once. If it is dropped the answer is "nothing", so whatever becomes
/// of a sent message, its sender wakes.
class TReply {
public:
    using Receiver = std::function<void(std::optional<MessageParam>)>;

    TReply() = default;
    explicit TReply(Receiver receiver) : FReceiver(std::move(receiver)) {}
    TReply(TReply&& other) noexcept : FReceiver(std::exchange(other.FReceiver, nullptr)) {}
    TReply& operator=(TReply other) noexcept
    {
        FReceiver.swap(other.FReceiver);
        return *this;
    }
    ~TReply() { Answer(std::nullopt); }

    explicit operator bool() const { return FReceiver != nullptr; }

    void Answer(std::optional<MessageParam> result)
    {
        if (const Receiver receiver = std::exchange(FReceiver, nullptr))
            receiver(result);
    }

private:
    Receiver FReceiver;
};

/// A message on its way to a window. Only a sent one has a reply.
struct Envelope {
    WindowHandle window = NoWindow;
    Message message;
    TReply reply;
};

struct MessageFilter {
    std::vector<MessageRange> posted{MessageRange{}};
    bool sent = true;

    static MessageFilter SentOnly() { return {.posted = {}}; }
    static MessageFilter Nothing() { return {.posted = {}, .sent = false}; }

    bool Admits(const Envelope& envelope) const
    {
        if (envelope.reply)
            return sent;
        return std::ranges::any_of(posted, [&](MessageRange range) { return range.Contains(envelope.message.number); });
    }
};

} // namespace telvo::messages
