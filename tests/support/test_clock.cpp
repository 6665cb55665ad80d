#include "tests/support/test_clock.h"

#include <mutex>

namespace telvo {
namespace {

namespace chrono = std::chrono;

class SteeredTime final : public TimeSource {
public:
    Instant Now() const override
    {
        const std::scoped_lock lock(FMutex);
        return At(chrono::steady_clock::now());
    }

    DateTime WallTime() const override
    {
        const std::scoped_lock lock(FMutex);
        return FWallTime + chrono::floor<chrono::milliseconds>(At(chrono::steady_clock::now()) - FWallTimeSetAt);
    }

    // Short blocks let every kind of wait see a leap without having to register for it.
    Duration BlockingTime(Duration /*remaining*/) const override { return chrono::milliseconds(1); }

    void SetWallTime(DateTime wallTime)
    {
        const std::scoped_lock lock(FMutex);
        FWallTime = wallTime;
        FWallTimeSetAt = At(chrono::steady_clock::now());
    }

    void Advance(Duration span)
    {
        const std::scoped_lock lock(FMutex);
        FBase += span;
    }

    void SetSpeed(double speed)
    {
        const std::scoped_lock lock(FMutex);
        const Instant real = chrono::steady_clock::now();
        FBase = At(real);
        FRealBase = real;
        FSpeed = speed;
    }

    void Reset()
    {
        const std::scoped_lock lock(FMutex);
        FBase = FRealBase = chrono::steady_clock::now();
        FSpeed = 0;
    }

private:
    Instant At(Instant real) const { return FBase + chrono::duration_cast<Duration>((real - FRealBase) * FSpeed); }

    mutable std::mutex FMutex;
    Instant FBase;
    Instant FRealBase;
    double FSpeed = 0;
    DateTime FWallTime;
    Instant FWallTimeSetAt;
};

/// Outlives each `TestClock`, since another thread may be reading the time just as that ends.
SteeredTime& Steered()
{
    static SteeredTime time;
    return time;
}

} // namespace

TestClock::TestClock(DateTime wallTime)
{
    Steered().Reset();
    Steered().SetWallTime(wallTime);
    Clock::Replace(&Steered());
}

TestClock::~TestClock()
{
    Clock::Replace(nullptr);
}

void TestClock::SetWallTime(DateTime wallTime)
{
    Steered().SetWallTime(wallTime);
}

void TestClock::Advance(chrono::milliseconds span)
{
    Steered().Advance(span);
}

void TestClock::SetSpeed(double speed)
{
    Steered().SetSpeed(speed);
}

} // namespace telvo
