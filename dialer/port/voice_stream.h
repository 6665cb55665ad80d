#pragma once

#include "platform/audio/sound.h"
#include "platform/serial/serial_line.h"

#include <QByteArray>

#include <chrono>
#include <functional>

namespace telvo::dialer {

/// What a wait looks for when a key is pressed: DLE, the key, DLE, "~".
QByteArray KeypadPattern(QChar key);

/// The sound and the keypad of one voice call, through a modem that is off the hook in voice mode.
class TVoiceStream {
public:
    /// The size of a key press as it is passed on: DLE, "/" and its `KeypadPattern`.
    static constexpr qsizetype KeyReportSize = 6;

    /// Pumps until the condition holds, and may throw.
    using Await = std::function<bool(const std::function<bool()>&, std::chrono::milliseconds)>;

    TVoiceStream(TSerialLine& line, const LineSettings& settings, std::chrono::seconds replyTimeout, Await await);

    /// Takes all that the modem sends, and gives the key presses in it: each once, however the modem reports them.
    QByteArray Receive(const QByteArray& bytes);
    /// Returns when the sound has gone out. False, for the rest of the call, once the modem has refused: it is then
    /// on its speakerphone.
    bool Play(const Sound& sound);

private:
    enum class State { Untried, Streaming, Refused };
    enum class Tone { None, Begun, Reported };

    QByteArray TakeShielded(char code);
    bool Prepare();
    bool Transmit(const Sound& sound);
    bool Write(QByteArrayView bytes, std::chrono::milliseconds timeout);
    void BreakOff();
    bool Command(const QByteArray& command, const QByteArray& reply = "OK");
    bool AwaitReply(const QByteArray& reply, std::chrono::milliseconds timeout);

    TSerialLine& FLine;
    const LineSettings FSettings;
    const std::chrono::seconds FReplyTimeout;
    const Await FAwait;

    State FState = State::Untried;
    bool FShielded = false;
    Tone FTone = Tone::None;
    QByteArray FReplies;
};

} // namespace telvo::dialer
