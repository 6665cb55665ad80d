#pragma once

#include "platform/messages/message_window.h"

#include <mutex>
#include <vector>

namespace telvo::manager {

/// The windows that are told of one kind of register traffic. Safe from any thread.
class TListenerList {
public:
    /// A window is on the list at most once.
    void Add(WindowHandle window)
    {
        const std::scoped_lock lock(FMutex);
        std::erase(FWindows, window);
        FWindows.push_back(window);
    }

    /// Nothing is posted to the window once this has returned.
    void Remove(WindowHandle window)
    {
        const std::scoped_lock lock(FMutex);
        std::erase(FWindows, window);
    }

    void Post(const Message& message) const
    {
        const std::scoped_lock lock(FMutex);
        for (const WindowHandle window : FWindows)
            PostTo(window, message);
    }

private:
    mutable std::mutex FMutex;
    std::vector<WindowHandle> FWindows;
};

} // namespace telvo::manager
