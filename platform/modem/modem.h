#pragma once

#include "platform/core/result.h"
#include "platform/core/timer.h"
#include "platform/messages/pump.h"
#include "platform/modem/modem_entry.h"
#include "platform/modem/modem_language.h"
#include "platform/serial/serial_line.h"

#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <variant>

namespace telvo {

enum class ModemState { Idle, Commanding, Dialing, Answering, Cancelling, Connected, HangingUp };

struct ModemTimeouts {
    std::chrono::milliseconds command = std::chrono::seconds(5);
    std::chrono::milliseconds dial = std::chrono::seconds(60);
    std::chrono::milliseconds answer = std::chrono::seconds(60);
};

/// A telephone modem on a serial line, which its owner opens and closes and which must outlive it.
///
/// It reads the line only during an operation, while armed, or while monitoring, and takes no byte beyond the
/// connect reply: from `IsConnected` on another thread may use the line. Signals come from the event loop, never from
/// within a `Start` function, and their handlers may pump, start operations or delete the modem.
class TModem : public QObject {
    Q_OBJECT

public:
    explicit TModem(TSerialLine& line, QObject* parent = nullptr);
    ~TModem() override;

    const ModemEntry& Entry() const { return FEntry; }
    void SetEntry(ModemEntry entry) { FEntry = std::move(entry); }
    /// Changes hold from the next wait on.
    ModemTimeouts& Timeouts() { return FTimeouts; }
    TSerialLine& Line() const { return FLine; }

    ModemState State() const { return FState; }
    bool IsConnected() const { return FState == ModemState::Connected; }
    bool IsArmed() const { return FRingsToAnswer > 0; }
    /// The last line that the modem sent.
    QString LastReply() const { return FLastReply; }
    /// Why the last operation failed; empty when it did not.
    QString LastError() const { return FLastError; }

    // These begin an operation, and fail when the line cannot be written.

    /// Sends the setup string and the initialisation, each command awaiting "OK". Ends a running operation.
    Result<> StartInitialize();
    /// One command that awaits "OK". Like dialling and answering, it needs an idle modem.
    Result<> StartCommand(const QString& command);
    /// One attempt (`TRedialer` makes several), which ends in `IsConnected` or `ConnectFailed`; in voice mode, in `Ok`.
    Result<> StartDial(const QString& number);
    Result<> StartAnswer();
    /// Disarms, and gives up whatever dial, answer or call there is. With none of them it does nothing.
    Result<> StartCancel();
    /// Disarms and hangs up, whatever the state.
    Result<> StartHangUp();

    /// Pumps until the operation started last has ended, and says how. The modem may be gone afterwards.
    Result<> Finish(const PumpOptions& options = {.input = OperatorInput::Held});

    // Start and `Finish` in one.
    Result<> Initialize() { return Run(StartInitialize()); }
    Result<> SendCommand(const QString& command) { return Run(StartCommand(command)); }
    Result<> Cancel() { return Run(StartCancel()); }
    Result<> HangUp() { return Run(StartHangUp()); }

    /// Answers at that ring of a call. Stays armed until it connects, dials, cancels or hangs up.
    Result<> AutoAnswer(int rings);

    /// While on, the modem is the line's only reader: `Received` passes on everything, in a call too, replies to what
    /// `Send` wrote become events, and "NO CARRIER" ends the call.
    void SetMonitoring(bool on);
    /// Writes bytes as they are.
    Result<> Send(QByteArrayView bytes);

signals:
    void EventOccurred(telvo::ModemEvent event, int value);
    /// Every byte read, ahead of the events that it causes.
    void Received(const QByteArray& bytes);

private:
    /// The replies that end a step.
    enum class Await { Ok, Connection, Cancellation, HangUp, EndOfConnectReply };
    struct Dtr {
        bool on;
    };
    using Step = std::variant<QByteArray, std::chrono::milliseconds, Dtr, Await>;
    using Steps = std::deque<Step>;
    using Outcome = std::optional<Result<>>;

    static void AddText(Steps& steps, const QString& command);
    static void AddCommand(Steps& steps, const QString& command, Await reply);
    Steps CancelSteps() const;
    Steps HangUpSteps() const;

    Result<> Run(const Result<>& started) { return started ? Finish() : started; }
    Result<> Refuse(const QString& reason);
    Result<> BeginWhenIdle(ModemState state, Steps steps);
    Result<> Begin(ModemState state, Steps steps);
    void Advance();
    std::chrono::milliseconds TimeoutFor(Await reply) const;
    void Complete();
    void End(const Result<>& outcome, ModemState next = ModemState::Idle);
    bool IsCalling() const { return FState == ModemState::Dialing || FState == ModemState::Answering; }

    void StepTimedOut();
    void CountSecond();
    void ReadLine();
    void TakeByte(char byte);
    void TakeReply(const QString& line);
    void TakeAwaitedReply(ModemEvent reply);
    void TakeRing();
    void UpdateListening();

    void Report(ModemEvent event, int value = 0) { FNotices.emplace_back(ModemReport{event, value}); }
    void Deliver();

    TSerialLine& FLine;
    ModemEntry FEntry;
    ModemTimeouts FTimeouts;
    QSocketNotifier FInput;
    Timer FStepTimer;
    Timer FSecondTimer;

    ModemState FState = ModemState::Idle;
    Steps FSteps;
    std::optional<Await> FAwaited;
    /// Shared with whoever waits in `Finish`.
    std::shared_ptr<Outcome> FOutcome = std::make_shared<Outcome>(Result<>());
    /// Set while a call that timed out is being cancelled.
    std::optional<Error> FCallFailure;
    int FSeconds = 0;

    bool FMonitoring = false;
    int FRingsToAnswer = 0;
    int FRings = 0;
    Instant FLastRing;

    QByteArray FPartialReply;
    QString FLastReply;
    QString FLastError;
    std::deque<std::variant<QByteArray, ModemReport>> FNotices;
};

} // namespace telvo
