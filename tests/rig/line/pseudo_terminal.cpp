#include "tests/rig/line/pseudo_terminal.h"

#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/result.h"
#include "tests/rig/line/shared_wires.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/ioctl.h>

#include <asm/termbits.h>

namespace telvo::rig {
namespace {

void Require(bool succeeded)
{
    if (!succeeded)
        throw Exception("Pseudo-terminal: " + qt_error_string(errno));
}

termios2 ModeOf(const TFileDescriptor& terminal)
{
    termios2 mode{};
    Require(::ioctl(terminal.Get(), TCGETS2, &mode) == 0);
    return mode;
}

} // namespace

TPseudoTerminal::TPseudoTerminal(Wiring wiring) : FMaster(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
{
    unsigned number = 0;
    Require(FMaster && ::unlockpt(FMaster.Get()) == 0 && ::ioctl(FMaster.Get(), TIOCGPTN, &number) == 0);
    FPath = QString("/dev/pts/%1").arg(number);
    FSlave.Reset(::open(qPrintable(FPath), O_RDWR | O_NOCTTY | O_CLOEXEC));

    // Only the echo goes, so that the peer never hears itself. Making the line raw is the program's job.
    termios2 mode = ModeOf(FSlave);
    mode.c_lflag &= ~ECHO;
    Require(::ioctl(FSlave.Get(), TCSETS2, &mode) == 0);

    FWiresFile.setFileName(QString::fromStdString(SharedWiresPath(ProgramFolder().toStdString(), number)));
    // A killed peer may have left one under this number.
    FWiresFile.remove();
    if (wiring == Wiring::WithSignals)
        CreateWires();
}

TPseudoTerminal::~TPseudoTerminal()
{
    FWiresFile.remove();
}

void TPseudoTerminal::CreateWires()
{
    Require(FWiresFile.open(QIODevice::ReadWrite) && FWiresFile.resize(sizeof(SharedWires)));
    uchar* const view = FWiresFile.map(0, sizeof(SharedWires));
    Require(view != nullptr);
    FWires = new (view) SharedWires{.inputs = TIOCM_CTS | TIOCM_DSR};
}

void TPseudoTerminal::InstallAs(int comNumber) const
{
    const auto name = [&](TIniDocument& ini) { ini.WriteString("Devices", QString("COM%1").arg(comNumber), FPath); };
    UpdateIni(SettingsPath(), name).OrThrow();
}

QByteArray TPseudoTerminal::Read(qsizetype count, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype filled = 0;
    pollfd watched{FMaster.Get(), POLLIN};
    while (filled < count && TEMP_FAILURE_RETRY(::poll(&watched, 1, static_cast<int>(deadline.remainingTime()))) > 0) {
        const ssize_t received = ::read(FMaster.Get(), bytes.data() + filled, count - filled);
        Require(received > 0 || errno == EAGAIN);
        filled += std::max<ssize_t>(received, 0);
    }
    return bytes.first(filled);
}

QByteArray TPseudoTerminal::ReadAvailable()
{
    return Read(TSerialLine::DefaultReadSize, {});
}

qsizetype TPseudoTerminal::Write(QByteArrayView bytes)
{
    const ssize_t count = ::write(FMaster.Get(), bytes.data(), bytes.size());
    Require(count >= 0 || errno == EAGAIN);
    return std::max<ssize_t>(count, 0);
}

LineSettings TPseudoTerminal::Settings() const
{
    const termios2 mode = ModeOf(FSlave);
    const tcflag_t flags = FWires && FWires->controlFlags != 0 ? FWires->controlFlags.load() : mode.c_cflag;
    const Parity sense = flags & PARODD ? Parity::Odd : Parity::Even;
    return {.baudRate = static_cast<int>(mode.c_ospeed),
            .dataBits = 5 + static_cast<int>((flags & CSIZE) / CS6),
            .parity = flags & PARENB ? sense : Parity::None,
            .stopBits = flags & CSTOPB ? 2 : 1,
            .hardwareFlow = (flags & CRTSCTS) != 0};
}

bool TPseudoTerminal::Dtr() const
{
    return FWires && FWires->owner != 0 ? Output(TIOCM_DTR) : Settings().baudRate != 0;
}

bool TPseudoTerminal::Rts() const
{
    return Output(TIOCM_RTS);
}

int TPseudoTerminal::DtrDrops() const
{
    return Wires().dtrDrops;
}

int TPseudoTerminal::RtsRises() const
{
    return Wires().rtsRises;
}

void TPseudoTerminal::SetSignal(bool LineSignals::*signal, bool on)
{
    LineSignals chosen;
    chosen.*signal = true;
    const int bit = chosen.cts * TIOCM_CTS | chosen.dsr * TIOCM_DSR | chosen.dcd * TIOCM_CAR | chosen.ring * TIOCM_RNG;
    if (on)
        Wires().inputs |= bit;
    else
        Wires().inputs &= ~bit;
}

void TPseudoTerminal::InjectError(LineError error)
{
    static const std::map<LineError, std::atomic<int> SharedWires::*> counters = {
        {LineError::Break, &SharedWires::breaks},
        {LineError::Framing, &SharedWires::framingErrors},
        {LineError::Parity, &SharedWires::parityErrors},
        {LineError::Overrun, &SharedWires::overruns},
        {LineError::BufferOverrun, &SharedWires::bufferOverruns}};
    ++(Wires().*counters.at(error));
}

SharedWires& TPseudoTerminal::Wires() const
{
    if (!FWires)
        throw Exception("This pseudo-terminal has no control signals");
    return *FWires;
}

bool TPseudoTerminal::Output(int bit) const
{
    return (Wires().outputs & bit) != 0 && ::kill(Wires().owner, 0) == 0;
}

QMap<QString, QString> LineShimEnvironment()
{
    const auto extended = [](const char* variable, const QString& addition) {
        const QString present = qEnvironmentVariable(variable);
        return std::pair<QString, QString>(variable, present.isEmpty() ? addition : present + ':' + addition);
    };
    // A preload that is missing only earns a warning from the loader, and a program without its lines.
    const QString shim = ExecutableFolder() + "/libline_shim.so";
    if (!QFileInfo::exists(shim))
        throw Exception("There is no " + shim +
                        ": the line shim is sought beside the test program, which must lie in "
                        "the build's tests/bin (./run probe puts one there)");
    return {extended("LD_PRELOAD", shim), extended("ASAN_OPTIONS", "verify_asan_link_order=0")};
}

} // namespace telvo::rig
