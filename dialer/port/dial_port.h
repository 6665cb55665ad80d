#pragma once

#include "dialer/base/dialer_log.h"
#include "dialer/base/dialer_settings.h"
#include "dialer/base/operator.h"
#include "dialer/port/modem_input.h"
#include "dialer/port/recorded_line.h"
#include "dialer/port/voice_stream.h"
#include "kits/siren/alarm_records.h"
#include "platform/modem/modem.h"

#include <chrono>
#include <functional>
#include <optional>

namespace telvo::dialer {

/// Thrown by the port's waits when the step that waits has been overtaken: the call was aborted, or a modem event
/// ended it. It unwinds to the engine's tick, and is no `std::exception` so that nothing else catches it.
struct StepInterrupted {};

enum class PortMode { Voice, Fax, Email, AlphaNumPager, NumPager, Answer };

/// Every "P" of a number is a pause.
QString PToComma(QString number);

/// The dial port: its state, its serial line, and the modem on it.
class TDialPort : public QObject {
    Q_OBJECT

public:
    TDialPort(TSerialLine& line, const DialerSettings& settings, TDialerLog& log, IOperator& theOperator);

    /// Takes up the settings, and checks that the COM port opens. For an idle port; may pump.
    bool Build();
    /// Takes up ComTracing and ComLogging alone.
    void ApplyRecording() { Record(FSettings.comTracing, FSettings.comLogging); }
    void StopRecording() { Record(false, false); }

    const TPortParams& Params() const { return FSettings.port; }
    /// Whether the port has what the mode needs.
    bool Supports(PortMode mode) const;
    /// For a protocol that does its own talking. The modem leaves the line alone in fax mode.
    TSerialLine& Line() { return FLine; }
    /// The settings' commands and replies, for such a protocol.
    const ModemEntry& ModemLanguage() const { return FModem.Entry(); }

    PortState State() const { return FState; }
    void SetState(PortState state) { FState = state; }
    /// Has the next tick abort the call, and ends the running wait.
    void Abort();

    // All that pumps below throws `StepInterrupted` between `Interrupt` and the next `BeginStep`.
    void Interrupt();
    void BeginStep() { FInterrupted = false; }
    bool Await(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    void Pause(std::chrono::milliseconds span);

    /// Sets the mode's first state and opens the line for it. Throws when the operator gives up on the COM port.
    void SetupPortMode(PortMode mode);
    void InitializePort();
    /// Readies the modem for a call-back.
    void AnswerPort();
    /// Gives up a dial. This and the next two leave the port idle and closed.
    void CancelPort();
    void HangupPort();
    /// Cancels or hangs up, as the line needs.
    void ReleasePort();
    void CloseComPort();

    /// Modem events tell the outcome. Only what can be dialled of `number` is sent.
    Result<> Dial(const QString& number);
    /// Takes a ringing call in voice mode.
    bool PickUp();
    void SetVoiceMode();
    /// A person is on the line. Until it closes, the waits see nothing but key presses.
    void BeginVoice();
    /// Plays a sound to that person. False when it is left to the speakerphone.
    bool Play(const Sound& sound) { return FVoice && FVoice->Play(sound); }
    /// Sends a command line, and waits for "OK".
    bool Command(const QString& command);
    /// Whether the modem has sent anything at all since the mode was set up.
    bool HasHeardModem() const { return FHeardModem; }
    /// Whether the modem's own dial still runs, and so will still tell its outcome or its time-out.
    bool IsModemDialing() const { return FModem.State() == ModemState::Dialing; }
    QString LastReply() const { return FModem.LastReply(); }

    /// Forgets the input so far, sends, and waits for `reply`.
    bool Exchange(const QByteArray& request, const QByteArray& reply, std::chrono::seconds timeout);
    /// Waits for `text`, which may have come already behind what was awaited last.
    bool WaitFor(const QByteArray& text, std::chrono::seconds timeout);
    /// The next `count` bytes; none unless all come in time.
    QByteArray WaitCount(qsizetype count, std::chrono::seconds timeout);
    void ClearInput() { FInput.Clear(); }

signals:
    void ModemEventOccurred(telvo::ModemEvent event, int value);

private:
    bool HasComPort() const;
    void Record(bool tracing, bool logging);
    LineSettings ModeSettings() const;
    void OpenComPort(std::chrono::milliseconds patience);
    void RunModem(const char* step, const Result<>& started);
    void BecomeIdle();
    bool SendComString(QByteArray bytes);
    void TakeInput(QByteArray bytes);
    void TakeModemEvent(ModemEvent event, int value);
    void NoteOverflowUnless(bool fitted);

    const DialerSettings& FSettings;
    TDialerLog& FLog;
    IOperator& FOperator;
    TRecordedLine FLine;
    TModem FModem{FLine};
    TModemInput FInput;
    std::optional<TVoiceStream> FVoice;

    PortState FState = ps_Idle;
    PortMode FMode = PortMode::Voice;
    bool FInterrupted = false;
    bool FOffHook = false;
    bool FHeardModem = false;
};

} // namespace telvo::dialer
