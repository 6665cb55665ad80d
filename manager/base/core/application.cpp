#include "manager/base/core/application.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"

#include <atomic>

namespace telvo::manager {

namespace {
std::atomic<bool> ShuttingDown = false;
}

QString WorkingDirectory()
{
    return ProgramFolder() + '/';
}

QString HelpFilePath()
{
    return ProgramFile("docs/t7k.hlp");
}

bool IsShuttingDown()
{
    return ShuttingDown;
}

void SetShuttingDown(bool shuttingDown)
{
    ShuttingDown = shuttingDown;
}

} // namespace telvo::manager
