#include "mimic/shell/main_window.h"
#include "platform/messages/find_window.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    using namespace telvo;
    using namespace telvo::mimic;

    TApplication application(argc, argv, ProgramTitle);
    std::optional<TSingleInstance> instance;
    std::optional<TfrmRTEditor> window;
    const bool ready = TApplication::Guard(MainWindowClass, [&] {
        if (instance.emplace(MainWindowClass, ProgramTitle).IsFirst())
            window.emplace();
    });
    if (!window)
        return ready ? EXIT_SUCCESS : EXIT_FAILURE;

    TApplication::SetExceptionHandler(
        [](const UnhandledException& exception) { Host().HandleException(exception.className, exception.message); });
    // From the event loop, so that a close during a message about the file ends the program.
    QMetaObject::invokeMethod(
        &*window, [&] { window->Start(TApplication::arguments().mid(1)); }, Qt::QueuedConnection);
    return TApplication::exec();
}
