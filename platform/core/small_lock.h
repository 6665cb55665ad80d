#pragma once

#include <atomic>

namespace telvo {

/// A mutex of one byte, for objects that come in thousands and are seldom contended. A thread that finds it taken
/// sleeps until it is released, as with `std::mutex`; it is not recursive.
class TSmallLock {
public:
    void lock() noexcept
    {
        while (FTaken.exchange(true, std::memory_order_acquire))
            FTaken.wait(true, std::memory_order_relaxed);
    }

    bool try_lock() noexcept { return !FTaken.exchange(true, std::memory_order_acquire); }

    void unlock() noexcept
    {
        FTaken.store(false, std::memory_order_release);
        FTaken.notify_one();
    }

private:
    std::atomic<bool> FTaken = false;
};

} // namespace telvo
