#include "dialer/shell/main_window.h"
#include "kits/utility/telvo_utl.h"
#include "platform/automation/automation_server.h"
#include "platform/messages/find_window.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    using namespace telvo;
    using namespace telvo::dialer;

    if (IsRegistrationRun(argc, argv))
        return 0;
    TApplication application(argc, argv, MainCaption);
    int exitCode = 0;
    const bool ran = TApplication::Guard(MainWindowClass, [&] {
        const TSingleInstance instance(MainWindowClass, MainCaption);
        if (!instance.IsFirst())
            return;
        if (!IniTelvoUtlDLL(&application))
            throw Exception("IniTelvoUtlDLL(Application) failed");
        exitCode = TfrmMain().Run();
    });
    return ran ? exitCode : 1;
}
