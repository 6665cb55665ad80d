#include "manager/shell/app/startup.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    const telvo::TApplication application(argc, argv, "Halvern Control Center - by Torvel, Inc.");
    int exitCode = 1;
    telvo::TApplication::Guard("TManager", [&] { exitCode = telvo::manager::RunManager(); });
    return exitCode;
}
