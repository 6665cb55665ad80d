#include "manager/services/email/email_call.h"
#include "tests/fuzz/targets/targets.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>

namespace telvo::fuzz {
namespace {

using namespace std::chrono_literals;

/// Time that leaps ahead whenever it is read, so that every time-out of a call passes at once.
class TLeapingTime : public TimeSource {
public:
    Instant Now() const override { return Instant() + FTicks.fetch_add(1) * 100ms; }
    DateTime WallTime() const override { return DateTime(2024, 3, 5, 12, 0, 0); }
    Duration BlockingTime(Duration) const override { return 0ms; }

private:
    mutable std::atomic<std::int64_t> FTicks{1'000'000};
};

/// A connected line on which the caller's bytes come in a few at a time, and what is sent goes nowhere.
class TCallerLine : public TSerialLine {
public:
    explicit TCallerLine(QByteArrayView input) : FInput(input.toByteArray()), FReady(eventfd(1, EFD_NONBLOCK)) {}
    ~TCallerLine() override { ::close(FReady); }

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

} // namespace

/// The first byte chooses a whole call, from the logon on, or only the messages after the check.
void FuzzEmailCall(QByteArrayView input)
{
    if (input.isEmpty())
        return;
    static const TLeapingTime time;
    Clock::Replace(&time);
    {
        TCallerLine line(input.sliced(1));
        manager::TEmailCall call(line, "Fuzz: ", [] { return false; });
        const bool whole = (input[0] & 1) != 0;
        if (!whole || (call.Logon() && call.Challenge())) {
            call.ReceiveMessages([&](const manager::RelayedMail& mail) {
                FuzzCheck(!mail.header.isEmpty() && !mail.body.isEmpty(), "only whole mails are passed on");
                FuzzCheck(mail.header.size() + mail.body.size() <= input.size() * 2 + 256,
                          "a mail is no bigger than the call");
            });
        }
    }
    Clock::Replace(nullptr);
}

} // namespace telvo::fuzz
