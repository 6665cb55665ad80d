#include "dialer/server/client_list.h"

#include "kits/siren/alarm_texts.h"
#include "platform/core/number_text.h"
#include "platform/messages/message_window.h"

#include <algorithm>

namespace telvo::dialer {

void TClientList::Count(int change)
{
    FClientCount += change;
    FLog.LogMessage(FormatText("%d COM client(s) connected", FClientCount));
    if (FClientCount == 0)
        emit LastClientLeft();
}

MessageNumber TClientList::AddWindow(WindowHandle window)
{
    FWindows.push_back(window);
    return FStatusMessage;
}

bool TClientList::RemoveWindow(WindowHandle window)
{
    const auto found = std::ranges::find(FWindows, window);
    if (found == FWindows.end())
        return false;
    FWindows.erase(found);
    return true;
}

void TClientList::PostClientStatus(int id, AlarmStatus status)
{
    for (const WindowHandle window : FWindows) {
        if (window == NoWindow)
            continue;
        PostTo(window, {FStatusMessage, id, status});
        FLog.LogMessage(
            FormatText("PostClientStatus(WinHandle=%d,MsgId=%d,Status=%s)", window, id, AlarmStatusToStr(status)));
    }
}

} // namespace telvo::dialer
