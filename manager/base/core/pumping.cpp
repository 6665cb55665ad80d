#include "manager/base/core/pumping.h"

#include "manager/base/core/private_messages.h"
#include "platform/messages/message_window.h"

#include <array>

namespace telvo::manager {

namespace {

constexpr std::array LibraryRequests{"7kUploadLadder",       "7kConnectUnit", "7kAddUAF",  "7kRemoveUAF",
                                     "7kUploadLadderSource", "ForceUAFValue", "UnforceUAF"};

MessageNumber DialStatusMessage = 0;

} // namespace

PumpOptions SelectivePump()
{
    PumpOptions options{.input = OperatorInput::Held, .ranges = {PrivateMessages}};
    for (const char* name : LibraryRequests)
        options.ranges.push_back(MessageRange::Only(RegisteredMessage(name)));
    if (DialStatusMessage != 0)
        options.ranges.push_back(MessageRange::Only(DialStatusMessage));
    return options;
}

void SetDialStatusMessage(MessageNumber number)
{
    DialStatusMessage = number;
}

void PumpMessages(bool all)
{
    PumpPending(all ? PumpOptions() : SelectivePump());
}

void WaitPumping(std::chrono::milliseconds duration)
{
    PumpDuring(duration);
}

int FlushWindowMessages(WindowHandle window)
{
    return FlushMessages(window, {msg::FirstPrivate, PrivateMessages.last});
}

} // namespace telvo::manager
