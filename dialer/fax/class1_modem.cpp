#include "dialer/fax/class1_modem.h"

#include "platform/modem/shielding.h"

#include <algorithm>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;

constexpr char Address = '\xFF';
constexpr char FinalFrame = 0x13;
constexpr char FinalBit = 0x10;
constexpr qsizetype HeaderSize = 3;
constexpr qsizetype ChecksumSize = 2;
/// Any character ends a dial or a reception.
constexpr char Cancel = 0x18;

constexpr auto StopCheckInterval = 50ms;
constexpr auto CommandPause = 500ms;
constexpr auto HangUpTimeout = 1s;
/// Also covers a preamble, and the training of the fast carrier.
constexpr auto FrameTimeout = 10s;
/// What the buffers of driver and modem hold takes this long at the lowest speed.
constexpr auto DrainTimeout = 60s;
/// The owner gives up a dial long before.
constexpr auto DialTimeout = 1h;

} // namespace

TClass1Modem::TClass1Modem(TSerialLine& line, ModemEntry entry, Timeout replyTimeout, std::stop_token stop)
    : FLine(line), FEntry(std::move(entry)), FReplyTimeout(replyTimeout), FStop(std::move(stop))
{
}

void TClass1Modem::Initialize()
{
    FLine.DiscardInput();
    if (const QString command = FEntry.initCmd.trimmed(); !command.isEmpty()) {
        SendText(command);
        if (!EncodeModemCommand(command).join().contains('\r'))
            Send("\r");
        // As for other calls, a modem that dislikes the command may yet do its work.
        for (auto replies = std::max<qsizetype>(EncodeModemCommand(command).join().count('\r'), 1); replies > 0;
             --replies)
            ReadReply(FReplyTimeout);
    }
    Expect("AT+FCLASS=1", ModemEvent::Ok);
    Expect("AT+FTM=?", ModemEvent::Ok);
    FModulations = FInformation.replace('(', "").replace(')', "").replace(' ', "").split(',');
}

void TClass1Modem::Dial(const QString& number)
{
    SendText(FEntry.dialCmd);
    Send(DialableNumber(number).toLatin1() + '\r');
    switch (ReadReply(DialTimeout).value_or(ModemEvent::NoCarrier)) {
    case ModemEvent::Connect:
        FFrameComing = true;
        return;
    case ModemEvent::Busy:
        throw FaxFailure{FaxError::Busy};
    case ModemEvent::NoDialTone:
        throw FaxFailure{FaxError::NoDialTone};
    case ModemEvent::Error:
        throw FaxFailure{FaxError::Modem};
    default:
        throw FaxFailure{FaxError::NoAnswer};
    }
}

void TClass1Modem::HangUp()
{
    FStop = {};
    try {
        if (FBusy) {
            FLine.DiscardOutput();
            Send(QByteArray(1, Cancel) + Dle + Etx);
            ReadReply(HangUpTimeout);
        }
        for (const char* command : {"ATH0\r", "AT+FCLASS=0\r"}) {
            Send(command);
            if (!ReadReply(HangUpTimeout))
                break;
        }
    } catch (const FaxFailure&) {
        // Closing the line hangs up too.
    }
}

std::optional<FaxFrame> TClass1Modem::ReceiveFrame(Timeout timeout)
{
    if (!std::exchange(FFrameComing, false)) {
        Send("AT+FRH=3\r");
        const Reply reply = ReadReply(timeout);
        if (!reply) {
            Send(QByteArray(1, Cancel));
            // A frame may have begun just then.
            if (ReadReply(FReplyTimeout) == ModemEvent::Connect)
                ReadReply(FReplyTimeout);
        }
        if (reply != ModemEvent::Connect)
            return std::nullopt;
    }
    const std::optional<QByteArray> data = ReadFrameData();
    if (!data)
        Send(QByteArray(1, Cancel));
    // The modem has checked the checksum.
    if (ReadReply(FrameTimeout) != ModemEvent::Ok || !data || data->size() < HeaderSize + ChecksumSize)
        return std::nullopt;
    return FaxFrame{.type = static_cast<std::uint8_t>(data->at(2)),
                    .information = data->sliced(HeaderSize).chopped(ChecksumSize),
                    .final = (data->at(1) & FinalBit) != 0};
}

void TClass1Modem::SendFrame(std::uint8_t type, const QByteArray& information)
{
    Expect("AT+FTS=8", ModemEvent::Ok);
    Expect("AT+FTH=3", ModemEvent::Connect);
    Send(Shielded(QByteArray(1, Address) + FinalFrame + static_cast<char>(type) + information));
    if (ReadReply(FrameTimeout) != ModemEvent::Ok)
        throw FaxFailure{FaxError::Disconnected};
}

void TClass1Modem::SendData(int rate, const QByteArray& data, const std::function<void(qsizetype)>& progress)
{
    // The receiver needs some 75 ms of silence to change its carrier.
    Expect("AT+FTS=8", ModemEvent::Ok);
    Expect("AT+FTM=" + QByteArray::number(rate / 100), ModemEvent::Connect);
    const QByteArray bytes = Shielded(data);
    for (qsizetype sent = 0; sent < bytes.size();) {
        const QByteArray piece = bytes.mid(sent, rate / 8);
        Send(piece);
        sent += piece.size();
        if (progress)
            progress(std::min(sent, data.size()));
    }
    if (ReadReply(DrainTimeout) != ModemEvent::Ok)
        throw FaxFailure{FaxError::Disconnected};
}

void TClass1Modem::Expect(const QByteArray& command, ModemEvent reply)
{
    Send(command + '\r');
    if (ReadReply(reply == ModemEvent::Connect ? FrameTimeout : FReplyTimeout) != reply)
        throw FaxFailure{FaxError::Modem};
}

void TClass1Modem::SendText(const QString& command)
{
    for (bool first = true; const QByteArray& piece : EncodeModemCommand(command)) {
        if (!std::exchange(first, false))
            Clock::Sleep(CommandPause);
        Send(piece);
    }
}

void TClass1Modem::Send(QByteArrayView bytes)
{
    for (const Instant deadline = Clock::After(FStop.stop_possible() ? Timeout(DrainTimeout) : HangUpTimeout);;) {
        CheckStop();
        FBusy = true;
        const Result<qsizetype> written = FLine.WriteSome(bytes);
        if (!written || Clock::HasPassed(deadline))
            throw FaxFailure{FaxError::Line};
        bytes = bytes.sliced(*written);
        if (bytes.isEmpty())
            return;
        Clock::Sleep(StopCheckInterval);
    }
}

TClass1Modem::Reply TClass1Modem::ReadReply(Timeout timeout)
{
    const Instant deadline = Clock::After(timeout);
    QByteArray line;
    // Up to the line feed, as a frame follows "CONNECT" at once.
    while (const std::optional<char> byte = ReadByte(deadline)) {
        if (*byte != '\n') {
            line += *byte;
            continue;
        }
        const QByteArray text = std::exchange(line, {}).trimmed();
        if (text.isEmpty() || text.toUpper().startsWith("AT"))
            continue;
        const Reply reply = text == "NO ANSWER" || text == "+FCERROR"
                                ? ModemEvent::NoCarrier
                                : RecogniseReply(FEntry, QString::fromLatin1(text));
        if (reply && reply != ModemEvent::Ring) {
            FBusy = reply == ModemEvent::Connect;
            return reply;
        }
        FInformation = text;
    }
    return std::nullopt;
}

std::optional<QByteArray> TClass1Modem::ReadFrameData()
{
    const Instant deadline = Clock::After(FrameTimeout);
    QByteArray data;
    bool shielded = false;
    while (const std::optional<char> byte = ReadByte(deadline)) {
        if (shielded && *byte == Etx)
            return data;
        if (shielded == (*byte == Dle))
            data += *byte;
        shielded = !shielded && *byte == Dle;
    }
    return std::nullopt;
}

std::optional<char> TClass1Modem::ReadByte(Instant deadline)
{
    while (!Clock::HasPassed(deadline)) {
        CheckStop();
        const Result<QByteArray> byte = FLine.Read(StopCheckInterval, 1);
        if (!byte)
            throw FaxFailure{FaxError::Line};
        if (!byte->isEmpty())
            return byte->front();
    }
    return std::nullopt;
}

void TClass1Modem::CheckStop() const
{
    if (FStop.stop_requested())
        throw FaxFailure{FaxError::Cancelled};
}

} // namespace telvo::dialer
