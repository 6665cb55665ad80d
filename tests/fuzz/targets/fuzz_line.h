#pragma once

#include "platform/core/clock.h"
#include "platform/serial/serial_line.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>

namespace telvo::fuzz {

/// Time that leaps ahead whenever it is read, so that every time-out passes at once.
class TLeapingTime : public TimeSource {
public:
    Instant Now() const override { return Instant() + FTicks.fetch_add(1) * std::chrono::milliseconds(100); }
    DateTime WallTime() const override { return DateTime(2024, 3, 5, 12, 0, 0); }
    Duration BlockingTime(Duration) const override { return Duration::zero(); }

private:
    mutable std::atomic<std::int64_t> FTicks{1'000'000};
};

/// Puts the leaping time in place for as long as it lives.
class TLeapingClock {
public:
    TLeapingClock() { Clock::Replace(&FTime); }
    ~TLeapingClock() { Clock::Replace(nullptr); }
    TLeapingClock(const TLeapingClock&) = delete;
    TLeapingClock& operator=(const TLeapingClock&) = delete;

private:
    TLeapingTime FTime;
};

/// An open line on which the far end's bytes come in a few at a time, and what is sent goes nowhere.
class TFuzzLine : public TSerialLine {
public:
    explicit TFuzzLine(QByteArrayView input) : FInput(input.toByteArray()), FReady(eventfd(1, EFD_NONBLOCK)) {}
    ~TFuzzLine() override { ::close(FReady); }
    TFuzzLine(const TFuzzLine&) = delete;
    TFuzzLine& operator=(const TFuzzLine&) = delete;

    Result<> Open(int, const LineSettings&) override { return {}; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    Result<> Configure(const LineSettings&) override { return {}; }
    Result<QByteArray> ReadAvailable(qsizetype maxSize) override
    {
        const QByteArray chunk = FInput.mid(FRead, std::min<qsizetype>(maxSize, 16));
        FRead += chunk.size();
        return chunk;
    }
    Result<qsizetype> WriteSome(QByteArrayView bytes) override { return bytes.size(); }
    qsizetype PendingOutput() const override { return 0; }
    void DiscardInput() override {}
    void DiscardOutput() override {}
    bool HasSignals() const override { return false; }
    LineSignals Signals() const override { return {.cts = true, .dsr = true}; }
    void SetRts(bool) override {}
    void SetDtr(bool) override {}
    LineError TakeLineError() override { return LineError::None; }
    int Descriptor() const override { return FReady; }

private:
    QByteArray FInput;
    qsizetype FRead = 0;
    int FReady;
};

} // namespace telvo::fuzz
