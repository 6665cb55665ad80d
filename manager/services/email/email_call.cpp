#include "manager/services/email/email_call.h"

#include "manager/base/core/status_log.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/messages/pump.h"

#include <utility>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr char Soh = 0x01;
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Eot = 0x04;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;

constexpr int Attempts = 4;
constexpr auto PauseBeforeLogon = 2s;
constexpr auto LoginTimeout = 4400ms;
constexpr auto PasswordTimeout = 2200ms;
constexpr auto CharacterTimeout = 5s;
/// A carrier that goes wakes nobody.
constexpr auto CarrierCheckInterval = 100ms;
/// Beyond this a caller is no longer heard, so that one that never stops cannot fill the memory.
constexpr qsizetype MostBytesPerCall = 8 * 1024 * 1024;

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

QString NameOfStart(char start)
{
    return start == Soh ? "SOH" : "STX";
}

} // namespace

TEmailCall::TEmailCall(TSerialLine& line, QString prefix, std::function<bool()> isAborted, bool hadCarrier)
    : FLine(line),
      FPrefix(std::move(prefix)),
      FIsAborted(std::move(isAborted)),
      FWatchesCarrier(hadCarrier && line.HasSignals()),
      FNotifier(line.Descriptor(), QSocketNotifier::Read)
{
    QObject::connect(&FNotifier, &QSocketNotifier::activated, [this] { TakeInput(); });
}

bool TEmailCall::HasEnded()
{
    if (FWatchesCarrier && !FEnded && !FLine.Signals().dcd) {
        // What the caller said before it went is still read, such as the end of its last mail.
        if (FNotifier.isEnabled())
            TakeInput();
        FEnded = true;
    }
    return FEnded;
}

void TEmailCall::PumpUntilStopped(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    PumpOptions options;
    if (FWatchesCarrier)
        options.recheckEvery = CarrierCheckInterval;
    PumpUntil([&] { return done() || IsStopped(); }, timeout, options);
}

bool TEmailCall::Logon()
{
    const std::vector<CallerKind> kinds = ReadCallerKinds();
    PumpUntilStopped([] { return false; }, PauseBeforeLogon);
    for (int attempt = 1; attempt <= Attempts && !IsStopped(); ++attempt) {
        if (const CallerKind* kind = PromptForLogon(kinds)) {
            FCallerKind = kind->displayText;
            Log(4, "Email Login Successful: " + FCallerKind);
            return true;
        }
        if (IsStopped())
            break;
        if (attempt == Attempts) {
            Log(3, "Email Login Unsuccessful!");
        } else {
            SendNak();
            Log(5, "Email Login Unsuccessful, trying again...");
        }
    }
    return false;
}

const CallerKind* TEmailCall::PromptForLogon(const std::vector<CallerKind>& kinds)
{
    FLine.DiscardInput();
    FLine.DiscardOutput();
    FInput.clear();
    PumpPending();

    QByteArrayList logins;
    for (const CallerKind& kind : kinds)
        logins += kind.login;
    AddStatusMessage(7, "Sending login prompt...");
    Send("login:");
    const std::optional<qsizetype> named = WaitForAny(logins, LoginTimeout);
    if (!named)
        return nullptr;
    AddStatusMessage(7, "Sending password prompt...");
    Send("password:");
    return WaitForAny({kinds[*named].password}, PasswordTimeout) ? &kinds[*named] : nullptr;
}

std::optional<qsizetype> TEmailCall::WaitForAny(const QByteArrayList& texts, std::chrono::milliseconds timeout)
{
    const Instant deadline = Clock::After(timeout);
    QByteArray heard;
    // Not by `ReadChar`, which would log the password.
    while (const std::optional<char> byte = NextByte(deadline)) {
        heard += *byte;
        for (qsizetype index = 0; index < texts.size(); ++index) {
            if (heard.endsWith(texts[index]))
                return index;
        }
    }
    return std::nullopt;
}

bool TEmailCall::Challenge()
{
    const QByteArray challenge = NewChallenge();
    Send(challenge);
    std::optional<char> first;
    do
        first = ReadChar();
    while (first && !IsDigit(*first));
    const QByteArray answer = first ? QByteArray(1, *first) + ReadDigits() : QByteArray();

    const QByteArray expected = AnswerTo(challenge);
    Log(8, "Expect=" + expected + ", Got=" + answer);
    if (answer != expected) {
        Log(3, "FAILED encryption check!");
        return false;
    }
    Send(QByteArray(1, Ack));
    Log(5, "Passed encryption check.");
    return true;
}

int TEmailCall::ReceiveMessages(const MailHandler& take)
{
    int count = 0;
    RelayedMail mail{FCallerKind};
    while (const std::optional<char> character = ReadChar()) {
        if (character == Eot) {
            Log(8, "EOT received");
            PassOn(mail, take);
            return count;
        }
        if (character != Soh && character != Stx)
            continue;
        Log(8, NameOfStart(*character) + " received");
        if (character == Soh) {
            if (count++ > 0)
                PassOn(mail, take);
            mail = {FCallerKind};
        }
        if (!ReceiveBlock(*character, character == Soh ? mail.header : mail.body)) {
            Log(3, "There was an error receiving the email.");
            SayIfEnded();
            return std::max(count - 1, 0);
        }
    }
    SayIfEnded();
    return count;
}

void TEmailCall::PassOn(const RelayedMail& mail, const MailHandler& take) const
{
    if (mail.header.isEmpty() || mail.body.isEmpty())
        Log(6, "Email is incomplete, aborting.");
    else
        take(mail);
}

bool TEmailCall::ReceiveBlock(char start, QString& target)
{
    QByteArray text;
    // A block that came whole before the call ended is taken, but not asked for again.
    for (int attempt = 1; attempt <= Attempts && !FIsAborted() && (attempt == 1 || !HasEnded()); ++attempt) {
        qint64 checksum = attempt == 1 ? start : 0;
        const bool ended = ReadBlockText(text, checksum);
        const qint64 remote = ReadDigits().toLongLong();
        Log(9, QString("Packet Checksums, Local=%1 Remote=%2").arg(checksum).arg(remote));
        // Silence has the sums 0 and 0, which must not pass for a block.
        if (ended && checksum == remote) {
            target += FromWindows1252(text);
            Log(7, "Packet: " + FromWindows1252(text));
            SendAck();
            return true;
        }
        Log(8, "Packet Checksum Mismatch!");
        SendNak();
        text = "This was a NAKed packet, and no STX was recieved!";
    }
    return false;
}

bool TEmailCall::ReadBlockText(QByteArray& text, qint64& checksum)
{
    while (const std::optional<char> character = ReadChar()) {
        if (character != '\r')
            checksum += static_cast<unsigned char>(*character);
        if (character == Etx) {
            Log(8, "Got ETX");
            return true;
        }
        if (character == Soh || character == Stx) {
            Log(8, "Got " + NameOfStart(*character));
            text.clear();
            checksum = *character;
        } else if (character != '\0') {
            text += *character;
        }
    }
    return false;
}

QByteArray TEmailCall::ReadDigits()
{
    QByteArray digits;
    for (auto character = ReadChar(); character && IsDigit(*character); character = ReadChar())
        digits += *character;
    return digits;
}

std::optional<char> TEmailCall::ReadChar()
{
    const std::optional<char> byte = NextByte(Clock::After(CharacterTimeout));
    if (byte && IsLogged(10)) {
        const int code = static_cast<unsigned char>(*byte);
        Log(10, "Char In: " + (code < '!' ? "0x" + FormatHex(code, 2) : FromWindows1252({&*byte, 1})));
    } else if (!byte && !IsStopped()) {
        Log(9, "Timed out waiting for more characters...");
    }
    return byte;
}

std::optional<char> TEmailCall::NextByte(Instant deadline)
{
    if (FInput.isEmpty() && !Clock::HasPassed(deadline)) {
        PumpUntilStopped([this] { return !FInput.isEmpty(); },
                         std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::Now()));
    }
    if (FInput.isEmpty() || FIsAborted())
        return std::nullopt;
    const char byte = FInput.front();
    FInput.remove(0, 1);
    return byte;
}

void TEmailCall::TakeInput()
{
    const Result<QByteArray> bytes = FLine.ReadAvailable();
    if (bytes) {
        FInput += *bytes;
        FReceived += bytes->size();
    }
    FNotifier.setEnabled(bytes && FReceived < MostBytesPerCall);
}

void TEmailCall::Send(const QByteArray& bytes)
{
    if (FIsAborted() || HasEnded())
        return;
    if (const Result<> sent = FLine.Write(bytes, CharacterTimeout); !sent)
        Log(3, sent.Message());
}

void TEmailCall::SendAck()
{
    Log(8, "Sending ACK");
    Send(QByteArray(1, Ack));
}

void TEmailCall::SendNak()
{
    Log(8, "Sending NAK");
    Send(QByteArray(1, Nak));
}

void TEmailCall::SayIfEnded()
{
    if (HasEnded())
        Log(1, "The call ended before the caller was done.");
}

void TEmailCall::Log(int level, const QString& text) const
{
    AddStatusMessage(level, FPrefix + text);
}

} // namespace telvo::manager
