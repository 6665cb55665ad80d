#include "dialer/fax/fax_sender.h"

#include "dialer/fax/class1_modem.h"
#include "dialer/fax/fax_image.h"

#include <array>
#include <deque>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;

/// Frame types by their names in T.30.
enum : std::uint8_t {
    CSI = 0x40, ///< the receiver's identity
    DIS = 0x80, ///< what it can do
    DCS = 0x82, ///< how the page will come
    CFR = 0x84, ///< the training was good
    EOP = 0x2E, ///< that was the last page
    MCF = 0x8C, ///< the page was good
    RTP = 0xCC, ///< good, though the line is getting poor
    PIP = 0xAC, ///< good, and the operator wants a word
    CRP = 0x1A, ///< say again
    DCN = 0xFA  ///< hanging up
};
/// Set in the type of all that the calling side sends.
constexpr std::uint8_t FromCaller = 0x01;

// The second and third byte of DIS and DCS.
constexpr char ReceivesFax = 0x02;
constexpr char V29 = 0x04;
constexpr char V27ter = 0x08;
constexpr char PageLength = 0x0C;
constexpr char UnlimitedLength = 0x08;
constexpr int RowTimeShift = 4;

struct Speed {
    int rate;
    char needs;
    char code;
};
constexpr Speed Speeds[] = {{9600, V29, 0x04}, {7200, V29, 0x0C}, {4800, V27ter, 0x08}, {2400, 0, 0x00}};

/// The least time that a row may take, by the code in DIS, with its code for DCS.
struct RowTime {
    int milliseconds;
    int code;
};
constexpr std::array<RowTime, 8> RowTimes = {{{20, 0}, {5, 1}, {10, 2}, {20, 0}, {40, 4}, {40, 4}, {10, 2}, {0, 7}}};

constexpr int Tries = 3;
constexpr auto IdentificationTimeout = 35s;
constexpr auto ResponseTimeout = 3450ms;
constexpr auto TrainingTime = 1500ms;

/// The calling side of T.30, without error correction.
class TSession {
public:
    using Teller = std::function<void(FaxStatus status, qsizetype bytesSent)>;

    TSession(TClass1Modem& modem, Teller tell) : FModem(modem), FTell(std::move(tell)) {}

    void Send(const FaxJob& job)
    {
        Tell(FaxStatus::InitModem);
        FModem.Initialize();
        Tell(FaxStatus::Dialing);
        FModem.Dial(job.number);
        FConnected = true;
        LearnCapabilities();
        for (int tries = 0; tries < Tries; ++tries) {
            Train();
            if (SendPage(job.imageFile))
                return;
            if (FSpeeds.size() > 1)
                FSpeeds.pop_front();
        }
        throw FaxFailure{FaxError::PageRefused};
    }

    void Disconnect()
    {
        try {
            if (FConnected)
                FModem.SendFrame(DCN | FromCaller);
        } catch (const FaxFailure&) {
            // The outcome stands, whether or not the far end hears this.
        }
        FModem.HangUp();
    }

private:
    void Tell(FaxStatus status, qsizetype bytesSent = 0) { FTell(status, bytesSent); }

    /// The last frame of what the far end says next.
    std::optional<FaxFrame> Listen()
    {
        std::optional<FaxFrame> frame;
        while ((frame = FModem.ReceiveFrame(ResponseTimeout)) && !frame->final) {
            if (frame->type == CSI)
                Tell(FaxStatus::GotRemoteId);
        }
        if (frame && (frame->type &= ~FromCaller) == DCN) {
            FConnected = false;
            throw FaxFailure{FaxError::Disconnected};
        }
        return frame;
    }

    void LearnCapabilities()
    {
        const Instant deadline = Clock::After(IdentificationTimeout);
        std::optional<FaxFrame> frame;
        while (!(frame = Listen()) || frame->type != DIS || frame->information.size() < 3) {
            if (Clock::HasPassed(deadline))
                throw FaxFailure{FaxError::NoResponse};
        }
        const QByteArray& offer = frame->information;
        if (!(offer[1] & ReceivesFax))
            throw FaxFailure{FaxError::NoReceiver};
        for (const Speed& speed : Speeds) {
            if ((offer[1] & speed.needs) == speed.needs && (speed.needs == 0 || FModem.Supports(speed.rate)))
                FSpeeds.push_back(speed);
        }
        FRowTime = RowTimes[(offer[2] >> RowTimeShift) & 7];
        FPageLength = (offer[2] & PageLength) == UnlimitedLength ? UnlimitedLength : 0;
        Tell(FaxStatus::SessionParams);
    }

    /// Repeats a command until the far end answers it. A DIS means that it has not heard.
    std::uint8_t Ask(const std::function<void()>& command)
    {
        for (int tries = 0; tries < Tries; ++tries) {
            command();
            if (const std::optional<FaxFrame> frame = Listen(); frame && frame->type != CRP && frame->type != DIS)
                return frame->type;
        }
        throw FaxFailure{FaxError::NoResponse};
    }

    /// Falls back until the first of `FSpeeds` is one that the line carries.
    void Train()
    {
        for (; !FSpeeds.empty(); FSpeeds.pop_front()) {
            const Speed speed = FSpeeds.front();
            const char choice[] = {0, static_cast<char>(ReceivesFax | speed.code),
                                   static_cast<char>(FPageLength | FRowTime.code << RowTimeShift)};
            const std::uint8_t verdict = Ask([&] {
                FModem.SendFrame(DCS | FromCaller, {choice, sizeof choice});
                FModem.SendData(speed.rate, QByteArray(speed.rate / 8 * TrainingTime / 1s, '\0'));
            });
            if (verdict == CFR)
                return;
        }
        throw FaxFailure{FaxError::Training};
    }

    bool SendPage(const QString& imageFile)
    {
        const int rate = FSpeeds.front().rate;
        const Result<QByteArray> page = EncodeFaxPage(imageFile, rate * FRowTime.milliseconds / 1000);
        if (!page)
            throw FaxFailure{FaxError::Image};
        FModem.SendData(rate, *page, [this](qsizetype sent) { Tell(FaxStatus::SendPage, sent); });
        Tell(FaxStatus::SendPageStatus);
        const std::uint8_t verdict = Ask([this] { FModem.SendFrame(EOP | FromCaller); });
        const bool accepted = verdict == MCF || verdict == RTP || verdict == PIP;
        Tell(accepted ? FaxStatus::PageOk : FaxStatus::PageError);
        return accepted;
    }

    TClass1Modem& FModem;
    const Teller FTell;
    bool FConnected = false;
    std::deque<Speed> FSpeeds;
    RowTime FRowTime{};
    char FPageLength = 0;
};

} // namespace

void TFaxSender::Start(FaxJob job)
{
    FThread = std::jthread([this, job = std::move(job)](const std::stop_token& stop) {
        TClass1Modem modem(FLine, job.modem, job.replyTimeout, stop);
        TSession session(modem, [this](FaxStatus status, qsizetype bytesSent) {
            FHandOver.Post([this, status, bytesSent] { emit StatusChanged(status, bytesSent); });
        });
        FaxError error = FaxError::None;
        try {
            session.Send(job);
        } catch (const FaxFailure& failure) {
            error = failure.error;
        }
        session.Disconnect();
        // Two calls, so that a receiver of the first that deletes the sender is not followed by the second.
        FHandOver.Post([this] { emit StatusChanged(FaxStatus::Finished, 0); });
        FHandOver.Post([this, error] { emit Finished(error); });
    });
}

} // namespace telvo::dialer
