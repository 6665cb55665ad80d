#pragma once

#include "platform/core/file_descriptor.h"
#include "platform/messages/message.h"

#include <QByteArray>

namespace telvo::messages {

// A handle is the number of its process's endpoint, then 16 bits that count that process's windows.
inline constexpr int SerialBits = 16;
inline constexpr int LastEndpoint = std::numeric_limits<WindowHandle>::max() >> SerialBits;

constexpr WindowHandle HandleOf(int endpoint, std::uint16_t serial)
{
    return endpoint << SerialBits | serial;
}

constexpr int EndpointOf(WindowHandle handle)
{
    return handle >> SerialBits;
}

/// A listening socket in the runtime folder. Numbers are given out in rotation, so the handles of a process
/// that ended do not soon name another's windows.
struct Endpoint {
    int number = 0;
    QByteArray path;
    TFileDescriptor socket;
};

/// Throws an `Exception` on failure.
Endpoint OpenEndpoint();

/// A non-blocking connection; none when nobody listens under that number.
TFileDescriptor ConnectToEndpoint(int number);

} // namespace telvo::messages
