#pragma once

#include "platform/messages/detail/window_queue.h"

#include <unordered_map>

namespace telvo::messages {

/// The windows of this process. Safe on any thread.
class TWindowTable {
public:
    struct Window {
        std::function<MessageParam(const Message&)> handler;
        std::shared_ptr<TWindowQueue> queue;
    };

    static TWindowTable& Instance();

    /// Adds a window of the calling thread. The process listens for others while it has any window.
    WindowHandle Add(std::function<MessageParam(const Message&)> handler);
    void Remove(WindowHandle handle);

    /// Whether the handle is of this process, even if its window is gone.
    bool IsLocal(WindowHandle handle);
    std::shared_ptr<const Window> Find(WindowHandle handle);

    bool Enqueue(Envelope envelope);
    /// Runs the window's handler and answers the sender. Lets no exception through.
    void Dispatch(Envelope& envelope);

    void SetFailureHandler(std::function<void(const QString&)> handler);

private:
    void ReportFailure(const QString& text);

    std::mutex FMutex;
    std::unordered_map<WindowHandle, std::shared_ptr<const Window>> FWindows;
    int FEndpoint = 0;
    std::uint16_t FLastSerial = 0;
    std::function<void(const QString&)> FFailureHandler;
};

} // namespace telvo::messages
