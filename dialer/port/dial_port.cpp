#include "dialer/port/dial_port.h"

#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/messages/pump.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <array>
#include <bit>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr milliseconds CheckPatience = 2ms;
constexpr milliseconds OpenPatience = 60s;
constexpr milliseconds OpenLogInterval = 10s;

constexpr int ComBaud = 0;
constexpr int ModemTypes = VoicePort | DataPort;

struct ModeSetup {
    PortState state;
    int portTypes;
    int baudRate;
    const char* status;
};

const ModeSetup& SetupOf(PortMode mode)
{
    static constexpr std::array<ModeSetup, 6> Setups = {{{ps_Init, ModemTypes, ComBaud, "Voice Destination"},
                                                         {ps_Fax, FaxPort, 19200, "Fax Destination"},
                                                         {ps_Email, EmailPort, ComBaud, "Email Destination"},
                                                         {ps_Init, ModemTypes, 1200, "AlphaNumPg Destination"},
                                                         {ps_Init, ModemTypes, ComBaud, "NumPg Destination"},
                                                         {ps_Answer, ModemTypes, ComBaud, "Answer"}}};
    return Setups.at(static_cast<std::size_t>(mode));
}

// Paging services speak seven bits with even parity. Not every adapter can, so the eighth bit is made here.
char WithoutParity(char byte)
{
    return static_cast<char>(byte & 0x7F);
}

char WithEvenParity(char byte)
{
    const auto bits = static_cast<unsigned char>(WithoutParity(byte));
    return static_cast<char>(bits | (std::popcount(bits) % 2) << 7);
}

ModemEntry ModemEntryOf(const TPortParams& params)
{
    return {.initCmd = params.initCmd,
            .dialCmd = params.dialCmd,
            .dialCancelCmd = params.dialCancelCmd,
            .hangupCmd = params.hangupCmd,
            .connectMsg = params.connectMsg,
            .busyMsg = params.busyMsg,
            .voiceMsg = params.voiceMsg,
            .noCarrierMsg = params.noCarrierMsg,
            .noDialtoneMsg = params.noDialtoneMsg,
            .errorMsg = params.errorMsg,
            .ringMsg = params.ringMsg};
}

} // namespace

QString PToComma(QString number)
{
    return number.replace(QChar('P'), QChar(','), Qt::CaseInsensitive);
}

TDialPort::TDialPort(TSerialLine& line, const DialerSettings& settings, TDialerLog& log, IOperator& theOperator)
    : FSettings(settings), FLog(log), FOperator(theOperator), FLine(line, FormatText("Ringhost%d", PortNumber))
{
    connect(&FModem, &TModem::Received, this, &TDialPort::TakeInput);
    connect(&FModem, &TModem::EventOccurred, this, &TDialPort::TakeModemEvent);
}

bool TDialPort::Build()
{
    BeginStep();
    BecomeIdle();
    FModem.SetEntry(ModemEntryOf(Params()));
    FModem.Timeouts().command = Params().modemTimeout;
    FModem.Timeouts().dial = Params().connectTimeout;
    ApplyRecording();
    if (!HasComPort())
        return true;
    try {
        FLog.LogMessage(FormatText("Checking COM%d", Params().comPort));
        OpenComPort(CheckPatience);
        CloseComPort();
        return true;
    } catch (const Exception& exception) {
        FOperator.Alert("IniComPortParams() exception: " + MessageOf(exception));
        return false;
    } catch (const StepInterrupted&) {
        return false;
    }
}

void TDialPort::Record(bool tracing, bool logging)
{
    for (const Result<>& outcome :
         {FLine.SetTracing(tracing && HasComPort()), FLine.SetLogging(logging && HasComPort())}) {
        if (!outcome)
            FLog.LogPortMessage(outcome.Message());
    }
}

bool TDialPort::HasComPort() const
{
    return Params().comPort > 0 && Params().Serves(ModemTypes | FaxPort);
}

bool TDialPort::Supports(PortMode mode) const
{
    return Params().Serves(SetupOf(mode).portTypes) && (mode == PortMode::Email || HasComPort());
}

void TDialPort::Abort()
{
    FState = ps_Abort;
    Interrupt();
}

void TDialPort::Interrupt()
{
    FInterrupted = true;
    QAbstractEventDispatcher::instance()->wakeUp();
}

bool TDialPort::Await(const std::function<bool()>& condition, milliseconds timeout)
{
    const bool met = PumpUntil([&] { return FInterrupted || condition(); }, timeout);
    if (FInterrupted)
        throw StepInterrupted();
    return met;
}

void TDialPort::Pause(milliseconds span)
{
    Await([] { return false; }, span);
}

void TDialPort::SetupPortMode(PortMode mode)
{
    // Each mode opens the line at its own speed, and e-mail may need the modem for dial-up networking.
    CloseComPort();
    FMode = mode;
    FState = SetupOf(mode).state;
    FHeardModem = false;
    if (mode != PortMode::Email) {
        OpenComPort(OpenPatience);
        FModem.SetMonitoring(mode != PortMode::Fax);
    }
    FLog.ShowPortStatus(SetupOf(mode).status, Logged::Yes);
}

LineSettings TDialPort::ModeSettings() const
{
    const int baudRate = SetupOf(FMode).baudRate;
    return {.baudRate = baudRate == ComBaud ? Params().comBaud : baudRate, .hardwareFlow = true};
}

void TDialPort::OpenComPort(milliseconds patience)
{
    const int comPort = Params().comPort;
    for (milliseconds left = patience;; left -= 1s) {
        const Result<> opened = FLine.Open(comPort, ModeSettings());
        if (opened)
            return;
        if (left > 0ms && left % OpenLogInterval == 0ms)
            FLog.LogPortMessage(FormatText("Opening COM%d %d ...", comPort, left / 1s));
        if (left <= 0ms && FOperator.Ask(FormatText("Could not open COM%d for Ringhost, abort ?", comPort)))
            opened.OrThrow();
        Pause(1s);
    }
}

void TDialPort::CloseComPort()
{
    FModem.SetMonitoring(false);
    FLine.Close();
    FInput.Clear();
    FVoice.reset();
    FOffHook = false;
}

void TDialPort::InitializePort()
{
    FState = ps_InitModem;
    RunModem("InitializePort()", FModem.StartInitialize());
    FLog.ShowPortStatus({});
}

void TDialPort::AnswerPort()
{
    RunModem("AnswerPort()", FModem.StartInitialize());
}

void TDialPort::CancelPort()
{
    if (FModem.State() != ModemState::Idle)
        RunModem("CancelPort()", FModem.StartCancel());
    BecomeIdle();
}

void TDialPort::HangupPort()
{
    if (FLine.IsOpen())
        RunModem("HangupPort()", FModem.StartHangUp());
    BecomeIdle();
}

void TDialPort::ReleasePort()
{
    // In a voice call the modem is off the hook, and yet has nothing to cancel.
    if (FOffHook && FModem.State() == ModemState::Idle)
        HangupPort();
    else
        CancelPort();
}

void TDialPort::RunModem(const char* step, const Result<>& started)
{
    FInput.Clear();
    Await([this] { return FModem.State() == ModemState::Idle || FModem.IsConnected(); }, Forever);
    if (const QString failure = started ? FModem.LastError() : started.Message(); !failure.isEmpty())
        FLog.LogPortMessage(FormatText("%s: %s", step, failure));
}

void TDialPort::BecomeIdle()
{
    FState = ps_Idle;
    CloseComPort();
}

Result<> TDialPort::Dial(const QString& number)
{
    FInput.Clear();
    Result<> started = FModem.StartDial(number);
    FOffHook = static_cast<bool>(started);
    return started;
}

bool TDialPort::PickUp()
{
    Command(Params().voiceCmd);
    Command("AT+VSP=1");
    FOffHook = true;
    return Command(Params().spkrMicCmd);
}

void TDialPort::SetVoiceMode()
{
    Command(Params().voiceCmd);
    Command("AT+VRN=0");
}

void TDialPort::BeginVoice()
{
    FVoice.emplace(FLine, ModeSettings(), Params().modemTimeout, std::bind_front(&TDialPort::Await, this));
}

bool TDialPort::Command(const QString& command)
{
    return Exchange(ToWindows1252(command) + '\r', "OK", Params().modemTimeout);
}

bool TDialPort::Exchange(const QByteArray& request, const QByteArray& reply, std::chrono::seconds timeout)
{
    FInput.Clear();
    return SendComString(request) && WaitFor(reply, timeout);
}

bool TDialPort::WaitFor(const QByteArray& text, std::chrono::seconds timeout)
{
    NoteOverflowUnless(FInput.ArmForText(text));
    return Await([&] { return !text.isEmpty() && FInput.Buffer().Match(text); }, timeout);
}

QByteArray TDialPort::WaitCount(qsizetype count, std::chrono::seconds timeout)
{
    NoteOverflowUnless(FInput.ArmForBytes(count));
    return Await([&] { return FInput.Buffer().Text().size() == count; }, timeout) ? FInput.Buffer().Text()
                                                                                  : QByteArray();
}

bool TDialPort::SendComString(QByteArray bytes)
{
    if (FMode == PortMode::AlphaNumPager && FState == ps_PagerConnected)
        std::ranges::transform(bytes, bytes.begin(), WithEvenParity);
    const Result<> sent = FModem.Send(bytes);
    if (!sent)
        FLog.LogPortMessage("SendComString() failed");
    return static_cast<bool>(sent);
}

void TDialPort::TakeInput(QByteArray bytes)
{
    FHeardModem = true;
    if (FMode == PortMode::AlphaNumPager)
        std::ranges::transform(bytes, bytes.begin(), WithoutParity);
    NoteOverflowUnless(FInput.Receive(FVoice ? FVoice->Receive(bytes) : bytes));
}

void TDialPort::TakeModemEvent(ModemEvent event, int value)
{
    const bool answersStream = event == ModemEvent::Ok || event == ModemEvent::Connect || event == ModemEvent::Error;
    if (!FVoice || !answersStream)
        emit ModemEventOccurred(event, value);
}

void TDialPort::NoteOverflowUnless(bool fitted)
{
    if (!fitted)
        FLog.LogPortMessage("DataPacket buffer overflow");
}

} // namespace telvo::dialer
