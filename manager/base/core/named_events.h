#pragma once

#include "platform/messages/event.h"

namespace telvo::manager {

/// The events by which the port and polling threads confirm a message. Every instance shares the same six, for
/// as long as one instance lives. Reset an event before posting the message, then wait for it.
struct NamedEvents {
    TEvent UnitIdCompleted{QStringLiteral("t7k Unit ID Completed")};
    TEvent UnitPollsRemoved{QStringLiteral("t7k Unit Polls Removed")};
    TEvent UnitDisconnected{QStringLiteral("t7k Unit Disconnected")};
    TEvent PortQueueCleared{QStringLiteral("Telvo Port Q Cleared")};
    /// A port thread or the polling thread is about to end.
    TEvent ThreadDone{QStringLiteral("Telvo Thread Done"), EventReset::Automatic};
    /// A port thread has started, taken its settings, or opened or closed its port.
    TEvent PortInitialized{QStringLiteral("Telvo Port Initialized")};
};

} // namespace telvo::manager
