#include "mimic/model/host.h"

#include "platform/core/number_text.h"
#include "platform/messages/message_window.h"

#include <utility>

namespace telvo::mimic {

namespace {
THost* NewestHost = nullptr;
}

THost::THost() : FPrevious(std::exchange(NewestHost, this)) {}

THost::~THost()
{
    NewestHost = FPrevious;
}

THost& Host()
{
    if (!NewestHost) {
        static THost silent;
    }
    return *NewestHost;
}

void THost::SetStatusText(const QString& text)
{
    FStatusText = text;
    StatusTextChanged();
    if (!text.isEmpty())
        WriteLog(text, Options.displayStatus ? LogTo::FileAndWindow : LogTo::File);
}

void THost::ClearStatusText(const QString& text)
{
    if (FStatusText == text)
        SetStatusText({});
}

void THost::Complain(const QString& text)
{
    Beep();
    ShowMessage(text);
}

void THost::HandleException(const QString& className, const QString& message)
{
    const QString text = FormatText("Object: <%s> raised Exception: <%s>", className, message);
    WriteLog(text);
    Complain(text);
}

TBusy::TBusy()
{
    SendTo(Host().MainWindow(), {MSG_SET_IDLE, 0});
}

TBusy::~TBusy()
{
    PostTo(Host().MainWindow(), {MSG_SET_IDLE, 1});
}

} // namespace telvo::mimic
