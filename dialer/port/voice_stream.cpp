#include "dialer/port/voice_stream.h"

#include "platform/modem/shielding.h"

#include <algorithm>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr int SampleRate = 8000;
/// The slowest usual speed that carries a byte for each sample. Modems follow the speed of each command.
constexpr int StreamBaudRate = 115200;
/// Unsigned 8-bit samples, by the standard's number and by the one that older modems use.
constexpr std::array SampleFormats = {"AT+VSM=1,8000", "AT+VSM=128,8000"};

constexpr char ToneBegins = '/';
constexpr char ToneEnds = '~';
constexpr char ClearBuffer = 0x18;
constexpr char Silence = '\x80';
constexpr qsizetype MaxReplies = 256;
constexpr milliseconds RefillInterval = 20ms;

QByteArray ModemSamples(const Sound& sound)
{
    QByteArray bytes;
    for (const std::int16_t sample : Resampled(sound, SampleRate).samples)
        bytes += static_cast<char>((sample >> 8) + 128);
    return bytes;
}

} // namespace

QByteArray KeypadPattern(QChar key)
{
    return QByteArray(1, Dle) + key.toLatin1() + Dle + ToneEnds;
}

TVoiceStream::TVoiceStream(TSerialLine& line, const LineSettings& settings, std::chrono::seconds replyTimeout,
                           Await await)
    : FLine(line), FSettings(settings), FReplyTimeout(replyTimeout), FAwait(std::move(await))
{
}

QByteArray TVoiceStream::Receive(const QByteArray& bytes)
{
    QByteArray keys;
    for (const char byte : bytes) {
        if (std::exchange(FShielded, false))
            keys += TakeShielded(byte);
        else if (byte == Dle)
            FShielded = true;
        else
            FReplies += byte;
    }
    FReplies = FReplies.right(MaxReplies);
    return keys;
}

/// Some modems report a key bare. Others bracket it, and repeat it for as long as it is held.
QByteArray TVoiceStream::TakeShielded(char code)
{
    if (code == ToneBegins || code == ToneEnds)
        FTone = code == ToneBegins ? Tone::Begun : Tone::None;
    if (!QByteArray("0123456789*#ABCD").contains(code) || FTone == Tone::Reported)
        return {};
    if (FTone == Tone::Begun)
        FTone = Tone::Reported;
    return QByteArray(1, Dle) + ToneBegins + KeypadPattern(QChar::fromLatin1(code));
}

bool TVoiceStream::Play(const Sound& sound)
{
    if (FState == State::Refused)
        return false;
    if ((FState == State::Streaming || Prepare()) && Transmit(sound)) {
        FState = State::Streaming;
        return true;
    }
    FState = State::Refused;
    if (FLine.Configure(FSettings))
        Command("AT+VSP=1");
    return false;
}

bool TVoiceStream::Prepare()
{
    LineSettings fast = FSettings;
    fast.baudRate = StreamBaudRate;
    if (!FLine.Configure(fast))
        return false;
    // A modem without a speakerphone refuses this, and streams all the same.
    Command("AT+VSP=0");
    return std::ranges::any_of(SampleFormats, [this](const char* format) { return Command(format); });
}

bool TVoiceStream::Transmit(const Sound& sound)
{
    const milliseconds timeout = sound.Length() + FReplyTimeout;
    try {
        if (!Command("AT+VTX", "CONNECT"))
            return false;
        if (Write(Shielded(ModemSamples(sound)), timeout) && AwaitReply("OK", timeout))
            return true;
    } catch (...) {
        BreakOff();
        throw;
    }
    BreakOff();
    return false;
}

/// Flow control sets the pace.
bool TVoiceStream::Write(QByteArrayView bytes, milliseconds timeout)
{
    FReplies.clear();
    for (const Instant deadline = Clock::After(timeout); !Clock::HasPassed(deadline);) {
        const Result<qsizetype> written = FLine.WriteSome(bytes);
        if (!written)
            return false;
        bytes = bytes.sliced(*written);
        if (bytes.isEmpty())
            return true;
        FAwait([] { return false; }, RefillInterval);
    }
    return false;
}

/// Until its stream has ended the modem would play a hang-up command instead of obeying it.
void TVoiceStream::BreakOff()
{
    FLine.DiscardOutput();
    // The sample in front completes a DLE whose twin has just been discarded.
    static_cast<void>(FLine.WriteSome(QByteArray(1, Silence) + Dle + ClearBuffer + Dle + Etx));
}

bool TVoiceStream::Command(const QByteArray& command, const QByteArray& reply)
{
    return Write(command + '\r', FReplyTimeout) && AwaitReply(reply, FReplyTimeout);
}

bool TVoiceStream::AwaitReply(const QByteArray& reply, milliseconds timeout)
{
    FAwait([&] { return FReplies.contains(reply) || FReplies.contains("ERROR"); }, timeout);
    return FReplies.contains(reply);
}

} // namespace telvo::dialer
