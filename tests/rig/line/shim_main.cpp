// Stands in for the C library's ioctl, and answers what a pseudo-terminal cannot from its peer's SharedWires.

#include "tests/rig/line/shared_wires.h"

#include <cstdarg>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <asm/termbits.h>
#include <linux/major.h>
#include <linux/serial.h>

namespace {

using telvo::rig::SharedWires;

struct Unmap {
    void operator()(SharedWires* wires) const { ::munmap(wires, sizeof *wires); }
};

/// Mapped anew for each call, because terminal numbers and descriptors are reused.
std::unique_ptr<SharedWires, Unmap> WiresOf(int descriptor)
{
    const char* const home = std::getenv("TELVO_HOME");
    struct stat status {};
    if (!home || ::fstat(descriptor, &status) != 0 || major(status.st_rdev) != UNIX98_PTY_SLAVE_MAJOR)
        return nullptr;
    const int file = ::open(telvo::rig::SharedWiresPath(home, minor(status.st_rdev)).c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0)
        return nullptr;
    void* const view = ::mmap(nullptr, sizeof(SharedWires), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    ::close(file);
    return std::unique_ptr<SharedWires, Unmap>(view == MAP_FAILED ? nullptr : static_cast<SharedWires*>(view));
}

void SetOutputs(SharedWires& wires, int bits)
{
    wires.owner = ::getpid();
    const int before = wires.outputs.exchange(bits & (TIOCM_DTR | TIOCM_RTS));
    if (before & ~bits & TIOCM_DTR)
        ++wires.dtrDrops;
    if (~before & bits & TIOCM_RTS)
        ++wires.rtsRises;
}

/// False when the kernel must see the request too.
bool Answer(SharedWires& wires, unsigned long request, void* argument)
{
    int* const bits = static_cast<int*>(argument);
    switch (request) {
    case TIOCMGET:
        *bits = wires.outputs | wires.inputs;
        return true;
    case TIOCMSET:
        SetOutputs(wires, *bits);
        return true;
    case TIOCMBIS:
        SetOutputs(wires, wires.outputs | *bits);
        return true;
    case TIOCMBIC:
        SetOutputs(wires, wires.outputs & ~*bits);
        return true;
    case TIOCGICOUNT:
        *static_cast<serial_icounter_struct*>(argument) = {.frame = wires.framingErrors,
                                                           .overrun = wires.overruns,
                                                           .parity = wires.parityErrors,
                                                           .brk = wires.breaks,
                                                           .buf_overrun = wires.bufferOverruns};
        return true;
    case TCSETS2:
        wires.controlFlags = static_cast<const termios2*>(argument)->c_cflag;
        return false;
    default:
        return false;
    }
}

} // namespace

extern "C" int ioctl(int descriptor, unsigned long request, ...) noexcept
{
    va_list arguments;
    va_start(arguments, request);
    void* const argument = va_arg(arguments, void*);
    va_end(arguments);

    if (const auto wires = WiresOf(descriptor); wires && Answer(*wires, request, argument))
        return 0;
    return static_cast<int>(::syscall(SYS_ioctl, descriptor, request, argument));
}
