#include "platform/serial/device_line.h"

#include "platform/core/ini_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// The kernel's own termios takes any baud rate; the C library's takes only the classic ones.
#include <asm/termbits.h>
#include <linux/major.h>
#include <linux/serial.h>

namespace telvo {
namespace {

const QString NotOpen = "The serial line is not open";
const QString InUse = "it is in use";

constexpr std::pair<int, tcflag_t> ClassicRates[] = {
    {0, B0},           {300, B300},       {600, B600},       {1200, B1200},    {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},  {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};

/// A break also counts as a framing error on some hardware, so it comes first.
constexpr std::pair<int serial_icounter_struct::*, LineError> ErrorCounters[] = {
    {&serial_icounter_struct::brk, LineError::Break},
    {&serial_icounter_struct::frame, LineError::Framing},
    {&serial_icounter_struct::parity, LineError::Parity},
    {&serial_icounter_struct::overrun, LineError::Overrun},
    {&serial_icounter_struct::buf_overrun, LineError::BufferOverrun}};

tcflag_t ControlFlags(const LineSettings& settings, int baudRate)
{
    constexpr tcflag_t Sizes[] = {CS5, CS6, CS7, CS8};
    const auto classic = std::ranges::find(ClassicRates, baudRate, &std::pair<int, tcflag_t>::first);

    // CLOCAL: a modem must be spoken to while it has no carrier. HUPCL: a crash must end its call.
    tcflag_t flags = CREAD | CLOCAL | HUPCL | Sizes[settings.dataBits - 5];
    flags |= classic != std::end(ClassicRates) ? classic->second : BOTHER;
    if (settings.parity != Parity::None)
        flags |= PARENB;
    if (settings.parity == Parity::Odd)
        flags |= PARODD;
    if (settings.stopBits == 2)
        flags |= CSTOPB;
    if (settings.hardwareFlow)
        flags |= CRTSCTS;
    return flags;
}

bool SetRawMode(const TFileDescriptor& device, const LineSettings& settings, bool hungUp)
{
    const int baudRate = hungUp ? 0 : settings.baudRate;
    termios2 mode{.c_iflag = IGNBRK, .c_cflag = ControlFlags(settings, baudRate)};
    mode.c_ispeed = mode.c_ospeed = static_cast<speed_t>(baudRate);
    // With this, an idle line reads as EAGAIN and only a lost device as end of file.
    mode.c_cc[VMIN] = 1;
    return ::ioctl(device.Get(), TCSETS2, &mode) == 0;
}

bool IsPseudoTerminal(const TFileDescriptor& device)
{
    struct stat status {};
    return ::fstat(device.Get(), &status) == 0 && major(status.st_rdev) >= UNIX98_PTY_SLAVE_MAJOR &&
           major(status.st_rdev) < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
}

} // namespace

QString SerialDevicePath(int comNumber)
{
    const QString path = ReadIni(SettingsPath()).ReadString("Devices", QString("COM%1").arg(comNumber));
    return path.isEmpty() ? QString("/dev/ttyS%1").arg(comNumber - 1LL) : path;
}

TDeviceLine::TDeviceLine() : FReadiness(::epoll_create1(EPOLL_CLOEXEC))
{
    if (!FReadiness)
        throw Exception("Cannot create a serial line: " + qt_error_string(errno));
}

TDeviceLine::~TDeviceLine()
{
    Close();
}

Result<> TDeviceLine::Open(int comNumber, const LineSettings& settings)
{
    const std::scoped_lock lock(FMutex);
    Close();
    if (comNumber < 1)
        return Error{QString("There is no COM%1").arg(comNumber)};

    const QString path = SerialDevicePath(comNumber);
    FName = QString("COM%1 (%2)").arg(comNumber).arg(path);
    Result<> opened = CheckLineSettings(settings);
    if (opened)
        opened = Claim(path);
    if (opened)
        opened = Prepare(settings);
    if (!opened) {
        Close();
        return Error{QString("Cannot open %1: %2").arg(FName, opened.Message())};
    }
    TakeWake();
    return {};
}

Result<> TDeviceLine::Claim(const QString& path)
{
    TFileDescriptor device(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!device)
        return Error{errno == EBUSY ? InUse : qt_error_string(errno)};
    if (!::isatty(device.Get()))
        return Error{"it is not a serial device"};

    // The lock binds root too. Exclusive mode binds programs that take no lock, but on a
    // pseudo-terminal it would outlive a crash and keep the next start out.
    if (::flock(device.Get(), LOCK_EX | LOCK_NB) != 0)
        return Error{InUse};
    if (!IsPseudoTerminal(device))
        ::ioctl(device.Get(), TIOCEXCL);
    FDevice = std::move(device);
    return {};
}

Result<> TDeviceLine::Prepare(const LineSettings& settings)
{
    FSettings = settings;
    FHungUp = false;
    if (!SetRawMode(FDevice, settings, FHungUp))
        return Error{qt_error_string(errno)};

    int bits = 0;
    FHasSignals = ::ioctl(FDevice.Get(), TIOCMGET, &bits) == 0;
    SetRts(settings.raiseRtsOnOpen);
    SetDtr(true);
    DiscardInput();
    TakeLineError();
    Watch(true);
    return {};
}

void TDeviceLine::Close()
{
    const std::scoped_lock lock(FMutex);
    if (!FDevice)
        return;
    Watch(false);
    // Closing would otherwise wait up to half a minute for a peer that holds CTS off.
    DiscardOutput();
    SetRts(false);
    SetDtr(false);
    ::ioctl(FDevice.Get(), TIOCNXCL);
    // A child that is forked but not yet started would keep the lock beyond the close.
    ::flock(FDevice.Get(), LOCK_UN);
    FDevice.Reset();
    FHasSignals = false;
    Wake();
}

bool TDeviceLine::IsOpen() const
{
    const std::scoped_lock lock(FMutex);
    return static_cast<bool>(FDevice);
}

Result<> TDeviceLine::Configure(const LineSettings& settings)
{
    const std::scoped_lock lock(FMutex);
    if (!FDevice)
        return Error{NotOpen};
    if (const Result<> valid = CheckLineSettings(settings); !valid)
        return Failure(valid.Message());
    if (!SetRawMode(FDevice, settings, FHungUp))
        return Failure(qt_error_string(errno));
    FSettings = settings;
    return {};
}

Result<QByteArray> TDeviceLine::ReadAvailable(qsizetype maxSize)
{
    const std::scoped_lock lock(FMutex);
    if (!FDevice)
        return Error{NotOpen};
    if (maxSize <= 0)
        return QByteArray();

    QByteArray bytes(std::min(maxSize, DefaultReadSize), Qt::Uninitialized);
    const ssize_t count = TEMP_FAILURE_RETRY(::read(FDevice.Get(), bytes.data(), bytes.size()));
    if (count > 0)
        return bytes.first(count);
    if (count < 0 && errno == EAGAIN)
        return QByteArray();

    // A lost device stays readable for ever, and would make its watcher spin.
    Watch(false);
    return Failure("the device is gone");
}

Result<qsizetype> TDeviceLine::WriteSome(QByteArrayView bytes)
{
    const std::scoped_lock lock(FMutex);
    if (!FDevice)
        return Error{NotOpen};
    const ssize_t count = TEMP_FAILURE_RETRY(::write(FDevice.Get(), bytes.data(), bytes.size()));
    if (count < 0 && errno != EAGAIN)
        return Failure(qt_error_string(errno));
    return std::max<qsizetype>(count, 0);
}

qsizetype TDeviceLine::PendingOutput() const
{
    const std::scoped_lock lock(FMutex);
    int queued = 0;
    if (::ioctl(FDevice.Get(), TIOCOUTQ, &queued) == 0 && queued > 0)
        return queued;
    // The driver's queue is empty while the last bytes are still in the chip.
    int status = 0;
    return ::ioctl(FDevice.Get(), TIOCSERGETLSR, &status) == 0 && (status & TIOCSER_TEMT) == 0 ? 1 : 0;
}

void TDeviceLine::DiscardInput()
{
    const std::scoped_lock lock(FMutex);
    ::ioctl(FDevice.Get(), TCFLSH, TCIFLUSH);
}

void TDeviceLine::DiscardOutput()
{
    const std::scoped_lock lock(FMutex);
    // A pseudo-terminal has nothing pending, and a flush there takes back bytes that count as sent.
    if (PendingOutput() > 0)
        ::ioctl(FDevice.Get(), TCFLSH, TCOFLUSH);
}

bool TDeviceLine::HasSignals() const
{
    const std::scoped_lock lock(FMutex);
    return FHasSignals;
}

LineSignals TDeviceLine::Signals() const
{
    const std::scoped_lock lock(FMutex);
    if (FDevice && !FHasSignals)
        return {.cts = true, .dsr = true};
    int bits = 0;
    if (::ioctl(FDevice.Get(), TIOCMGET, &bits) != 0)
        return {};
    return {.cts = (bits & TIOCM_CTS) != 0,
            .dsr = (bits & TIOCM_DSR) != 0,
            .dcd = (bits & TIOCM_CAR) != 0,
            .ring = (bits & TIOCM_RNG) != 0};
}

void TDeviceLine::SetRts(bool on)
{
    const std::scoped_lock lock(FMutex);
    SetOutputSignal(TIOCM_RTS, on);
}

void TDeviceLine::SetDtr(bool on)
{
    const std::scoped_lock lock(FMutex);
    if (FHasSignals) {
        SetOutputSignal(TIOCM_DTR, on);
    } else if (FDevice) {
        FHungUp = !on;
        SetRawMode(FDevice, FSettings, FHungUp);
    }
}

LineError TDeviceLine::TakeLineError()
{
    const std::scoped_lock lock(FMutex);
    serial_icounter_struct counters{};
    if (::ioctl(FDevice.Get(), TIOCGICOUNT, &counters) != 0)
        return LineError::None;

    LineError found = LineError::None;
    for (std::size_t index = 0; const auto& [counter, error] : ErrorCounters) {
        const int before = std::exchange(FErrorCounts.at(index++), counters.*counter);
        if (counters.*counter != before && found == LineError::None)
            found = error;
    }
    return found;
}

void TDeviceLine::Watch(bool on)
{
    epoll_event event{.events = EPOLLIN};
    ::epoll_ctl(FReadiness.Get(), on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, FDevice.Get(), &event);
}

void TDeviceLine::SetOutputSignal(int bit, bool on)
{
    ::ioctl(FDevice.Get(), on ? TIOCMBIS : TIOCMBIC, &bit);
}

Error TDeviceLine::Failure(const QString& reason) const
{
    return {QString("%1: %2").arg(FName, reason)};
}

} // namespace telvo
