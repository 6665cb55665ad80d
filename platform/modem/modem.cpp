#include "platform/modem/modem.h"

#include <QPointer>

#include <algorithm>
#include <map>

namespace telvo {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr milliseconds CommandPause = 500ms;
/// Some modems miss a command that follows their reply at once.
constexpr milliseconds BetweenCommands = 100ms;
/// The silence that a modem needs ahead of "+++".
constexpr milliseconds EscapeGuard = 1100ms;
constexpr milliseconds DtrLow = 500ms;
constexpr milliseconds DtrRecovery = 250ms;
constexpr milliseconds CancelReplyTimeout = 2s;
constexpr milliseconds LineFeedTimeout = 100ms;
constexpr milliseconds WriteTimeout = 2s;
/// A ring after a longer silence is another call's.
constexpr milliseconds LongestRingGap = 10s;

constexpr qsizetype MaxReplyLength = 128;
constexpr char WithoutParity = 0x7F;

const QString NotOpen = "The modem's port is not open";

const std::map<ModemEvent, QString> CallFailures = {{ModemEvent::Busy, "The line is busy"},
                                                    {ModemEvent::Voice, "The call was answered by voice"},
                                                    {ModemEvent::NoCarrier, "No carrier"},
                                                    {ModemEvent::NoDialTone, "No dial tone"},
                                                    {ModemEvent::Error, "The modem rejected the command"}};

} // namespace

TModem::TModem(TSerialLine& line, QObject* parent)
    : QObject(parent),
      FLine(line),
      FInput(line.Descriptor(), QSocketNotifier::Read),
      FStepTimer({}, [this] { StepTimedOut(); }),
      FSecondTimer(1s, [this] { CountSecond(); })
{
    // A handler of a time-out may run the next operation to its end.
    FStepTimer.SetReentrant(true);
    FInput.setEnabled(false);
    connect(&FInput, &QSocketNotifier::activated, this, &TModem::ReadLine);
}

TModem::~TModem()
{
    if (!*FOutcome)
        *FOutcome = Result<>(Error{"The modem was closed"});
}

Result<> TModem::StartInitialize()
{
    Steps steps = IsCalling() ? CancelSteps() : Steps();
    for (const QString& command : FEntry.configCmd.split('|') + QStringList(FEntry.initCmd))
        AddCommand(steps, command, Await::Ok);
    return Begin(ModemState::Commanding, steps);
}

Result<> TModem::StartCommand(const QString& command)
{
    Steps steps;
    AddCommand(steps, command, Await::Ok);
    return BeginWhenIdle(ModemState::Commanding, steps);
}

Result<> TModem::StartDial(const QString& number)
{
    const QString digits = DialableNumber(number);
    if (digits.isEmpty())
        return Refuse("There is no number to dial");
    Steps steps;
    AddText(steps, FEntry.dialCmd);
    steps.insert(steps.end(), {digits.toLatin1() + '\r', Await::Connection});
    if (FState == ModemState::Idle)
        FRingsToAnswer = 0;
    return BeginWhenIdle(ModemState::Dialing, steps);
}

Result<> TModem::StartAnswer()
{
    if (FEntry.answerCmd.trimmed().isEmpty())
        return Refuse("The modem has no answer command");
    Steps steps;
    AddCommand(steps, FEntry.answerCmd, Await::Connection);
    return BeginWhenIdle(ModemState::Answering, steps);
}

Result<> TModem::StartCancel()
{
    FRingsToAnswer = 0;
    if (IsConnected() || FAwaited == Await::EndOfConnectReply)
        return StartHangUp();
    if (IsCalling())
        return Begin(ModemState::Cancelling, CancelSteps());
    if (FState == ModemState::Idle)
        FOutcome = std::make_shared<Outcome>(Result<>());
    UpdateListening();
    return {};
}

Result<> TModem::StartHangUp()
{
    FRingsToAnswer = 0;
    Steps steps = IsCalling() && FAwaited != Await::EndOfConnectReply ? CancelSteps() : Steps();
    std::ranges::copy(HangUpSteps(), std::back_inserter(steps));
    return Begin(ModemState::HangingUp, steps);
}

Result<> TModem::Finish(const PumpOptions& options)
{
    const std::shared_ptr<Outcome> outcome = FOutcome;
    PumpUntil([&] { return outcome->has_value(); }, Forever, options);
    return outcome->value_or(Error{"The wait for the modem was interrupted"});
}

Result<> TModem::AutoAnswer(int rings)
{
    if (!FLine.IsOpen())
        return Refuse(NotOpen);
    if (IsConnected() || FState == ModemState::Dialing)
        return Refuse("The modem is in a call");
    FRingsToAnswer = std::max(rings, 1);
    FRings = 0;
    UpdateListening();
    return {};
}

void TModem::SetMonitoring(bool on)
{
    FMonitoring = on;
    UpdateListening();
}

Result<> TModem::Send(QByteArrayView bytes)
{
    return FLine.Write(bytes, WriteTimeout);
}

void TModem::AddText(Steps& steps, const QString& command)
{
    for (const QByteArray& piece : EncodeModemCommand(command))
        steps.insert(steps.end(), {piece, CommandPause});
    steps.pop_back();
}

void TModem::AddCommand(Steps& steps, const QString& command, Await reply)
{
    const QByteArray bytes = EncodeModemCommand(command).join().trimmed();
    if (bytes.isEmpty())
        return;
    if (!steps.empty())
        steps.emplace_back(BetweenCommands);
    AddText(steps, command.trimmed());
    if (!EncodeModemCommand(command.trimmed()).join().contains('\r'))
        steps.emplace_back(QByteArray("\r"));
    steps.emplace_back(reply);
}

TModem::Steps TModem::CancelSteps() const
{
    Steps steps;
    AddText(steps, FEntry.dialCancelCmd);
    steps.emplace_back(Await::Cancellation);
    return steps;
}

TModem::Steps TModem::HangUpSteps() const
{
    const QString command = FEntry.hangupCmd.trimmed();
    if (command.isEmpty() || command.compare(ModemEntry::DropDtr, Qt::CaseInsensitive) == 0)
        return {Dtr{false}, DtrLow, Dtr{true}, DtrRecovery};
    Steps steps;
    AddCommand(steps, command, Await::HangUp);
    if (FState != ModemState::Idle)
        steps.emplace_front(EscapeGuard);
    return steps;
}

Result<> TModem::Refuse(const QString& reason)
{
    FLastError = reason;
    return Error{reason};
}

Result<> TModem::BeginWhenIdle(ModemState state, Steps steps)
{
    return FState == ModemState::Idle ? Begin(state, std::move(steps)) : Refuse("The modem is in use");
}

Result<> TModem::Begin(ModemState state, Steps steps)
{
    // What came while nobody listened is no reply to this.
    if (!FInput.isEnabled())
        FLine.DiscardInput();
    if (!*FOutcome)
        End(Error{"Cancelled"});
    FOutcome = std::make_shared<Outcome>();
    FState = state;
    FSteps = std::move(steps);
    FPartialReply.clear();
    FLastError.clear();
    FSeconds = 0;
    FSecondTimer.SetActive(IsCalling());
    UpdateListening();
    if (FLine.IsOpen())
        Advance();
    else
        End(Error{NotOpen});
    QMetaObject::invokeMethod(this, &TModem::Deliver, Qt::QueuedConnection);
    return FOutcome->value_or(Result<>());
}

void TModem::Advance()
{
    FAwaited.reset();
    while (!FSteps.empty()) {
        const Step step = std::move(FSteps.front());
        FSteps.pop_front();
        if (const auto* bytes = std::get_if<QByteArray>(&step)) {
            if (const Result<> sent = Send(*bytes); !sent)
                return End(sent);
        } else if (const auto* dtr = std::get_if<Dtr>(&step)) {
            FLine.SetDtr(dtr->on);
        } else if (const auto* pause = std::get_if<milliseconds>(&step)) {
            return FStepTimer.StartOnce(*pause);
        } else {
            FAwaited = std::get<Await>(step);
            return FStepTimer.StartOnce(TimeoutFor(*FAwaited));
        }
    }
    Complete();
}

milliseconds TModem::TimeoutFor(Await reply) const
{
    if (reply == Await::Connection)
        return FState == ModemState::Dialing ? FTimeouts.dial : FTimeouts.answer;
    if (reply == Await::EndOfConnectReply)
        return LineFeedTimeout;
    return reply == Await::Cancellation ? CancelReplyTimeout : FTimeouts.command;
}

void TModem::Complete()
{
    if (FCallFailure)
        return End(*FCallFailure);
    if (!IsCalling()) {
        Report(ModemEvent::CommandProcessed);
        return End({});
    }
    FRingsToAnswer = 0;
    End({}, ModemState::Connected);
    Report(ModemEvent::IsConnected);
}

void TModem::End(const Result<>& outcome, ModemState next)
{
    // A hang-up that is cut short must not leave the modem deaf.
    if (FState == ModemState::HangingUp && !outcome)
        FLine.SetDtr(true);
    if (!outcome && (IsCalling() || FCallFailure))
        Report(ModemEvent::ConnectFailed);
    FLastError = outcome.Message();
    *FOutcome = outcome;
    FState = next;
    FSteps.clear();
    FAwaited.reset();
    FCallFailure.reset();
    FStepTimer.Stop();
    FSecondTimer.Stop();
    UpdateListening();
}

void TModem::StepTimedOut()
{
    if (FAwaited == Await::Connection) {
        const bool dialing = FState == ModemState::Dialing;
        Report(dialing ? ModemEvent::DialTimeout : ModemEvent::AnswerTimeout);
        FCallFailure = Error{dialing ? "No answer" : "The caller did not connect"};
        FSecondTimer.Stop();
        FState = ModemState::Cancelling;
        FSteps = CancelSteps();
        Advance();
    } else if (FAwaited == Await::Ok || FAwaited == Await::HangUp) {
        Report(ModemEvent::CommandTimeout);
        End(Error{"The modem does not respond"});
    } else {
        Advance();
    }
    Deliver();
}

void TModem::CountSecond()
{
    Report(FState == ModemState::Dialing ? ModemEvent::DialCount : ModemEvent::AnswerCount, ++FSeconds);
    Deliver();
}

void TModem::ReadLine()
{
    // Byte by byte, because what follows the connect reply is not ours.
    for (qsizetype count = 0; count < TSerialLine::DefaultReadSize && FInput.isEnabled(); ++count) {
        const Result<QByteArray> byte = FLine.ReadAvailable(1);
        if (!byte) {
            FLastReply = byte.Message();
            if (FLine.IsOpen())
                Report(ModemEvent::Error);
            if (!*FOutcome)
                End(byte.Failure());
        }
        if (!byte || byte->isEmpty())
            break;
        if (FNotices.empty() || !std::holds_alternative<QByteArray>(FNotices.back()))
            FNotices.emplace_back(QByteArray());
        std::get<QByteArray>(FNotices.back()) += *byte;
        TakeByte(static_cast<char>(byte->front() & WithoutParity));
    }
    Deliver();
}

void TModem::TakeByte(char byte)
{
    if (FAwaited == Await::EndOfConnectReply)
        Advance();
    else if (byte == '\r' || byte == '\n')
        TakeReply(QString::fromLatin1(std::exchange(FPartialReply, {})).trimmed());
    else if (FPartialReply.size() < MaxReplyLength)
        FPartialReply += byte;
}

void TModem::TakeReply(const QString& line)
{
    const std::optional<ModemEvent> reply = RecogniseReply(FEntry, line);
    const bool isEcho = line.startsWith("AT", Qt::CaseInsensitive);
    if (line.isEmpty() || isEcho || (IsConnected() && reply != ModemEvent::NoCarrier))
        return;
    FLastReply = line;
    if (reply == ModemEvent::Ring)
        return TakeRing();
    if (reply)
        Report(*reply);
    if (IsCalling())
        std::ranges::copy(ConnectionFeatures(FEntry, line), std::back_inserter(FNotices));

    if (IsConnected())
        FState = ModemState::Idle;
    else if (reply && FAwaited)
        TakeAwaitedReply(*reply);
}

void TModem::TakeAwaitedReply(ModemEvent reply)
{
    const auto failure = CallFailures.find(reply);
    if (FAwaited == Await::Cancellation) {
        // The call went through just as it was given up.
        if (reply == ModemEvent::Connect)
            FSteps.insert(FSteps.begin(), {Dtr{false}, DtrLow, Dtr{true}, DtrRecovery});
        Advance();
    } else if (FAwaited != Await::Connection) {
        if (reply == ModemEvent::Ok || (reply == ModemEvent::NoCarrier && FAwaited == Await::HangUp))
            Advance();
        else if (reply == ModemEvent::Error)
            End(Error{failure->second});
    } else if (reply == ModemEvent::Connect) {
        FSteps.emplace_front(Await::EndOfConnectReply);
        Advance();
    } else {
        // "OK" is how a modem in voice mode tells that the call is up.
        End(failure == CallFailures.end() ? Result<>() : Error{failure->second});
    }
}

void TModem::TakeRing()
{
    if (Clock::Since(std::exchange(FLastRing, Clock::Now())) > LongestRingGap)
        FRings = 0;
    Report(ModemEvent::Ring, ++FRings);
    if (IsArmed() && FState == ModemState::Idle && FRings >= FRingsToAnswer && StartAnswer())
        FRings = 0;
}

void TModem::UpdateListening()
{
    const bool busy = FState != ModemState::Idle && !IsConnected();
    FInput.setEnabled(FMonitoring || busy || IsArmed());
}

void TModem::Deliver()
{
    const QPointer<TModem> self(this);
    while (self && !FNotices.empty()) {
        const auto notice = std::move(FNotices.front());
        FNotices.pop_front();
        if (const auto* report = std::get_if<ModemReport>(&notice))
            emit EventOccurred(report->event, report->value);
        else
            emit Received(std::get<QByteArray>(notice));
    }
}

} // namespace telvo
