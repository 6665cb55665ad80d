#include "platform/core/clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <poll.h>

namespace telvo {
namespace {

namespace chrono = std::chrono;

constexpr Duration LongestBlock = chrono::hours(1);

std::atomic<const TimeSource*> replacement = nullptr;

DateTime SystemWallTime()
{
    const auto now = chrono::floor<chrono::milliseconds>(chrono::system_clock::now());
    const std::time_t seconds = chrono::system_clock::to_time_t(now);
    std::tm local{};
    // The programs run for months, and the zone may be changed meanwhile. Looking costs a file access.
    static std::atomic<std::time_t> zoneCheckedAt = 0;
    if (zoneCheckedAt.exchange(seconds) != seconds)
        ::tzset();
    ::localtime_r(&seconds, &local);
    static const DateTime unixEpoch(1970, 1, 1);
    return unixEpoch + now.time_since_epoch() + chrono::seconds(local.tm_gmtoff);
}

} // namespace

Instant Clock::Now()
{
    const TimeSource* source = replacement;
    return source ? source->Now() : chrono::steady_clock::now();
}

DateTime Clock::WallTime()
{
    const TimeSource* source = replacement;
    return source ? source->WallTime() : SystemWallTime();
}

Instant Clock::After(chrono::milliseconds span)
{
    const Instant now = Now();
    if (span >= chrono::floor<chrono::milliseconds>(Never - now))
        return Never;
    return now + std::max(span, chrono::milliseconds::zero());
}

chrono::milliseconds Clock::Since(Instant start)
{
    return chrono::floor<chrono::milliseconds>(Now() - start);
}

void Clock::SleepUntil(Instant deadline)
{
    Poll({}, deadline);
}

int Clock::Poll(std::span<pollfd> descriptors, Instant deadline)
{
    for (;;) {
        const int timeout = deadline == Never ? -1 : static_cast<int>(BlockingTime(deadline).count());
        const int ready = ::poll(descriptors.data(), descriptors.size(), timeout);
        const bool interrupted = ready < 0 && errno == EINTR;
        if (!interrupted && (ready != 0 || timeout == 0))
            return ready;
    }
}

chrono::milliseconds Clock::BlockingTime(Instant deadline)
{
    const Instant now = Now();
    if (now >= deadline)
        return {};
    const Duration remaining = std::min(deadline - now, LongestBlock);
    const TimeSource* source = replacement;
    return chrono::ceil<chrono::milliseconds>(source ? source->BlockingTime(remaining) : remaining);
}

void Clock::Replace(const TimeSource* source)
{
    replacement = source;
}

} // namespace telvo
