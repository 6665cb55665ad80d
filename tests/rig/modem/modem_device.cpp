#include "tests/rig/modem/modem_device.h"

#include <QRegularExpression>

#include <algorithm>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;

constexpr auto Handshake = 50ms;
constexpr auto RingCadence = 200ms;
constexpr auto EscapeGuard = 1s;
constexpr auto DtrPoll = 4ms;

constexpr int FaxClass = 1;
constexpr int VoiceClass = 8;

const QString Ok = "OK";
const QString Refused = "ERROR";
const QString NoCarrier = "NO CARRIER";
const QString Connected = "CONNECT 9600/ARQ/V42BIS";

/// The basic commands, with the highest value of each.
const QMap<QString, int> BasicCommands = {{"A", 0}, {"E", 1},  {"H", 0},  {"L", 3},  {"M", 3},
                                          {"O", 0}, {"Q", 1},  {"V", 1},  {"W", 2},  {"X", 4},
                                          {"Z", 1}, {"&C", 1}, {"&D", 3}, {"&F", 1}, {"&K", 4}};

QByteArray WithoutParity(QByteArray bytes)
{
    for (char& byte : bytes)
        byte &= 0x7F;
    return bytes;
}

QString DigitsOf(QString number)
{
    return number.remove(QRegularExpression("[^0-9*#]"));
}

bool SetRaw(const TFileDescriptor& terminal, speed_t speed)
{
    termios mode{};
    if (::tcgetattr(terminal.Get(), &mode) != 0)
        return false;
    ::cfmakeraw(&mode);
    ::cfsetspeed(&mode, speed);
    return ::tcsetattr(terminal.Get(), TCSANOW, &mode) == 0;
}

} // namespace

TModemDevice::TModemDevice(int comNumber, const QString& logPath) : FLog(logPath)
{
    if (!FLog.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception("Cannot write " + logPath);
    if (comNumber > 0)
        FTerminal.InstallAs(comNumber);
    FCallTimer.setSingleShot(true);
    FEscapeTimer.setSingleShot(true);
    FLatencyTimer.setSingleShot(true);
    FLatencyTimer.setTimerType(Qt::PreciseTimer);
    FLatencyTimer.callOnTimeout([this] {
        if (FState == State::Online)
            FTerminal.Write(std::exchange(FFarEndBlock, {}));
        FFarEndBlock.clear();
    });
    QObject::connect(&FTerminalInput, &QSocketNotifier::activated, [this] { ReadTerminal(); });
    FDtrTimer.callOnTimeout([this] { WatchDtr(); });
    FCallTimer.callOnTimeout([this] { EndCalling(); });
    FRingTimer.callOnTimeout([this] { Ring(); });
    FKeyTimer.setSingleShot(true);
    FKeyTimer.callOnTimeout([this] { PressNextKey(); });
    FEscapeTimer.callOnTimeout([this] {
        Escape();
        Say(Ok);
    });
    FDtrTimer.start(DtrPoll);
}

QString TModemDevice::Control(const QStringList& words)
{
    WatchDtr();
    const QString verb = words.value(0);
    if (verb == "state")
        return QStringList{"on hook", "calling", "online", "online command"}.value(static_cast<int>(FState),
                                                                                   "in a call");
    if (verb == "baud")
        return QString::number(FTerminal.Settings().baudRate);
    if (verb == "book") {
        FPhoneBook[DigitsOf(words.value(1))] = words.value(2);
    } else if (verb == "script") {
        FScriptedDials += words.mid(1);
    } else if (verb == "ring" && FState == State::Command) {
        FCaller = words.value(1);
        FRingsLeft = words.value(2).toInt();
        FRingsHeard = 0;
        FRingTimer.start(RingCadence);
    } else if (verb == "drop") {
        FRingTimer.stop();
        if (FState != State::Command)
            GoOnHook(NoCarrier);
    } else if (verb == "latency") {
        FLatency = std::chrono::milliseconds(words.value(1).toInt());
    } else if (verb == "mute") {
        FMute = words.value(1) == "1";
    } else if (!ControlVoiceAndFax(words)) {
        return "refused";
    }
    return "ok";
}

void TModemDevice::ReadTerminal()
{
    const QByteArray bytes = FTerminal.ReadAvailable();
    if (FState == State::Online)
        TakeData(bytes);
    else if (FState == State::Fax)
        TakeFaxData(bytes);
    else if (!FMute)
        std::ranges::for_each(bytes, [this](char byte) {
            if (FState == State::Playing || FState == State::Holding)
                TakeSoundByte(byte);
            else
                TakeCommandByte(static_cast<char>(byte & 0x7F));
        });
}

void TModemDevice::TakeCommandByte(char byte)
{
    if (FState == State::Calling) {
        Log("aborted");
        return GoOnHook(NoCarrier);
    }
    if (FProfile.echo)
        FTerminal.Write({&byte, 1});
    if (byte != '\r') {
        FCommandLine += byte;
        return;
    }
    const QString line = QString::fromLatin1(std::exchange(FCommandLine, {}));
    if (const qsizetype start = line.indexOf("AT", 0, Qt::CaseInsensitive); start >= 0) {
        Log("> " + line.mid(start));
        Say(RunCommandLine(line.mid(start + 2).toUpper().remove(' ')));
    }
}

void TModemDevice::TakeData(const QByteArray& bytes)
{
    // "AT" may stand in for the silence after "+++": the program's clock may run faster than ours.
    const QByteArray seen = FDataTail + WithoutParity(bytes);
    const qsizetype escape = seen.indexOf("+++AT");
    const qsizetype dataSize = escape < 0 ? bytes.size() : std::max<qsizetype>(escape + 3 - FDataTail.size(), 0);
    if (::write(FFarEnd.Get(), bytes.data(), dataSize) != dataSize)
        Log("data lost");
    FDataTail = seen.right(4);
    FEscapeTimer.stop();
    if (escape >= 0) {
        Escape();
        std::ranges::for_each(seen.mid(escape + 3), [this](char byte) { TakeCommandByte(byte); });
    } else if (seen.endsWith("+++")) {
        FEscapeTimer.start(EscapeGuard);
    }
}

void TModemDevice::Escape()
{
    Log("escaped");
    FState = State::OnlineCommand;
    FDataTail.clear();
}

void TModemDevice::WatchDtr()
{
    const bool wasOn = std::exchange(FDtr, FTerminal.Dtr());
    const int dropsBefore = std::exchange(FDtrDrops, FTerminal.DtrDrops());
    if (FState == State::Command || !FProfile.hangsUpOnDtr || (FDtrDrops == dropsBefore && (FDtr || !wasOn)))
        return;
    // What was written ahead of the drop still belongs to the call.
    if (FState == State::Online)
        TakeData(FTerminal.ReadAvailable());
    Log("DTR dropped");
    GoOnHook(NoCarrier);
}

TModemDevice::Reply TModemDevice::RunCommandLine(QString commands)
{
    static const QRegularExpression next(
        R"(^(?:D(?<dial>.*)|\+(?<long>[A-Z]+)(?<argument>[^;]*);?|S(?<register>\d+)=(?<set>\d+)|(?<short>&?[A-Z])(?<value>\d*)))");
    Reply reply = Ok;
    while (reply == Ok && !commands.isEmpty()) {
        const QRegularExpressionMatch command = next.match(commands);
        if (command.hasCaptured("dial"))
            reply = Dial(command.captured("dial"));
        else if (command.hasCaptured("long"))
            reply = RunExtended(command.captured("long"), command.captured("argument"));
        else if (command.hasCaptured("set") && command.captured("set").toInt() <= 255)
            FProfile.registers[command.captured("register").toInt()] = command.captured("set").toInt();
        else
            reply = RunBasic(command.captured("short"), command.captured("value").toInt());
        commands.remove(0, command.capturedLength());
    }
    return reply;
}

TModemDevice::Reply TModemDevice::RunBasic(const QString& name, int value)
{
    if (value > BasicCommands.value(name, -1) || (name == "V" && value == 0))
        return Refused;
    if (name == "A")
        return Answer();
    if (name == "O") {
        if (FState != State::OnlineCommand)
            return Refused;
        FState = State::Online;
        return Connected;
    }
    if (name == "H" || name == "Z")
        GoOnHook();
    if (name == "Z" || name == "&F")
        FProfile = {};
    else if (name == "E")
        FProfile.echo = value != 0;
    else if (name == "Q")
        FProfile.quiet = value != 0;
    else if (name == "&D")
        FProfile.hangsUpOnDtr = value >= 2;
    return Ok;
}

TModemDevice::Reply TModemDevice::RunExtended(const QString& name, const QString& argument)
{
    static const QRegularExpression modulation(R"(^=V(21|22B?|32B?|34|90)(,\d+)*$)");
    if (name.startsWith('V') && FProfile.serviceClass == VoiceClass)
        return RunVoice(name + argument);
    if (name == "FCLASS" && QStringList{"=0", "=1", "=8"}.contains(argument))
        FProfile.serviceClass = argument.sliced(1).toInt();
    else if (name + argument == "FTM=?" && FProfile.serviceClass == FaxClass)
        Say("24,48,72,96");
    else if (name != "MS" || !modulation.match(argument).hasMatch())
        return Refused;
    return Ok;
}

TModemDevice::Reply TModemDevice::Dial(const QString& dialString)
{
    if (FState != State::Command || dialString.contains(QRegularExpression(R"([^0-9*#A-DPRTW,@!$&()+./-])")))
        return Refused;
    Log("dial " + dialString.mid(dialString.startsWith('T') || dialString.startsWith('P') ? 1 : 0));
    const QString scripted = FScriptedDials.isEmpty() ? QString() : FScriptedDials.takeFirst();
    if (!scripted.isEmpty() && scripted != "NO ANSWER")
        return scripted;
    GoOffHook(scripted.isEmpty() ? FPhoneBook.value(DigitsOf(dialString)) : QString());
    return {};
}

TModemDevice::Reply TModemDevice::Answer()
{
    if (FState != State::Command)
        return Refused;
    GoOffHook(FRingTimer.isActive() ? FCaller : QString());
    return {};
}

void TModemDevice::Ring()
{
    Say("RING");
    if (++FRingsHeard == FProfile.registers[0] && FDtr)
        Answer();
    else if (--FRingsLeft == 0)
        FRingTimer.stop();
}

void TModemDevice::GoOffHook(const QString& farEnd)
{
    WatchDtr();
    Log("off hook");
    FRingTimer.stop();
    FState = State::Calling;
    FFarEndPath = farEnd;
    FCallTimer.start(farEnd.isEmpty() ? std::chrono::seconds(FProfile.registers[7]) : Handshake);
}

void TModemDevice::EndCalling()
{
    if (FFarEndPath == "fax machine" && FProfile.serviceClass == FaxClass)
        return BeginFax();
    if (FFarEndPath == "person" && FProfile.serviceClass == VoiceClass) {
        FState = State::Voice;
        return Say(Ok);
    }
    if (!OpenFarEnd())
        return GoOnHook(NoCarrier);
    FState = State::Online;
    FTerminal.SetSignal(&LineSignals::dcd, true);
    Say(Connected);
}

bool TModemDevice::OpenFarEnd()
{
    FFarEnd.Reset(::open(qPrintable(FFarEndPath), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!FFarEnd || ::tcflush(FFarEnd.Get(), TCIFLUSH) != 0 || !SetRaw(FFarEnd, B38400))
        return false;
    FFarEndInput = std::make_unique<QSocketNotifier>(FFarEnd.Get(), QSocketNotifier::Read);
    QObject::connect(FFarEndInput.get(), &QSocketNotifier::activated, [this] { ReadFarEnd(); });
    return true;
}

void TModemDevice::ReadFarEnd()
{
    char bytes[1024];
    const ssize_t count = ::read(FFarEnd.Get(), bytes, sizeof bytes);
    if (count > 0 && FState == State::Online && FLatency > 0ms) {
        FFarEndBlock += QByteArrayView(bytes, count);
        if (!FLatencyTimer.isActive())
            FLatencyTimer.start(FLatency);
    } else if (count > 0 && FState == State::Online)
        FTerminal.Write({bytes, count});
    else if (count == 0 || (count < 0 && errno != EAGAIN))
        GoOnHook(NoCarrier);
}

void TModemDevice::GoOnHook(const Reply& reply)
{
    if (std::exchange(FState, State::Command) != State::Command)
        Log("on hook");
    FCallTimer.stop();
    FEscapeTimer.stop();
    FLatencyTimer.stop();
    FFarEndBlock.clear();
    // Nobody keys into a line that has gone.
    FKeyTimer.stop();
    FKeysToCome.clear();
    FDataTail.clear();
    if (FFarEndInput) {
        FFarEndInput->setEnabled(false);
        FFarEndInput.release()->deleteLater();
        // The far end sees the end of the call as a dropped DTR.
        SetRaw(FFarEnd, B0);
    }
    FFarEnd.Reset();
    FFax.reset();
    FTerminal.SetSignal(&LineSignals::dcd, false);
    Say(reply);
}

void TModemDevice::Say(const Reply& reply)
{
    if (reply.isEmpty() || FProfile.quiet || FMute)
        return;
    Log("< " + reply);
    FTerminal.Write("\r\n" + reply.toLatin1() + "\r\n");
}

void TModemDevice::Log(const QString& line)
{
    FLog.write(line.toUtf8() + '\n');
}

} // namespace telvo::rig
