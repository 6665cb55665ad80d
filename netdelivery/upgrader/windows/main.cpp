#include "netdelivery/upgrader/windows/main_window.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    using namespace telvo;
    TApplication application(argc, argv, "Halvern Software Upgrader");
    upgrader::TfrmMain window;
    TApplication::Guard("TfrmMain", [&] { window.LoadState(); });
    window.show();
    return TApplication::exec();
}
