#include "platform/messages/detail/wake_signal.h"

#include "platform/core/result.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>

namespace telvo::messages {

TWakeSignal::TWakeSignal() : FDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!FDescriptor)
        throw Exception("Cannot create a message queue: " + qt_error_string(errno));
}

void TWakeSignal::Raise()
{
    const std::scoped_lock lock(FMutex);
    if (!std::exchange(FRaised, true))
        ::eventfd_write(Descriptor(), 1);
}

void TWakeSignal::Lower()
{
    const std::scoped_lock lock(FMutex);
    eventfd_t count = 0;
    if (std::exchange(FRaised, false))
        ::eventfd_read(Descriptor(), &count);
}

bool TWakeSignal::Block(Instant deadline, int other, short events) const
{
    std::array<pollfd, 2> watched{{{Descriptor(), POLLIN, 0}, {other, events, 0}}};
    return Clock::Poll(watched, deadline) > 0 && watched[1].revents != 0;
}

} // namespace telvo::messages
