// The other process of the message tests and benchmark. See peer.h.

#include "platform/messages/find_window.h"
#include "platform/messages/message_window.h"
#include "tests/rig/message_peer/peer.h"

#include <QCoreApplication>

#include <iostream>
#include <unistd.h>

using namespace telvo;

namespace {

MessageParam Handle(const Message& message)
{
    static const MessageNumber counted = RegisteredMessage("Counted");
    static MessageParam tally = 0;
    if (message.number == counted && message.wParam == tally)
        ++tally;

    const auto window = static_cast<WindowHandle>(message.wParam);
    switch (message.number) {
    case peer::Add:
        return message.wParam + message.lParam;
    case peer::CallBack:
        return SendTo(window, {peer::Add, message.lParam, 1}).value_or(-1);
    case peer::Flood:
        for (MessageParam i = 0; i < message.lParam; ++i)
            PostTo(window, {counted, i});
        break;
    case peer::Tally:
        return std::exchange(tally, 0);
    case peer::Hang:
        std::cout << "hanging" << std::endl;
        ::pause();
        break;
    case msg::ComeToFront:
        std::cout << "in front" << std::endl;
        break;
    case msg::Close:
        QCoreApplication::quit();
        break;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const TSingleInstance instance("TfrmPeer", "Peer");
    if (!instance.IsFirst()) {
        std::cout << "second" << std::endl;
        return 0;
    }
    // Older than the application object, as the windows of a library are.
    TMessageWindow window(Handle);
    window.Publish("TfrmPeer", "Peer - one");
    const QCoreApplication application(argc, argv);
    std::cout << window.Handle() << std::endl;
    return QCoreApplication::exec();
}
