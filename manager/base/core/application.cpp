#include "manager/base/core/application.h"

#include "manager/base/core/status_log.h"
#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/programs.h"

#include <atomic>

namespace telvo::manager {

namespace {

std::atomic<bool> ShuttingDown = false;

void LaunchViewer(const QString& program, const QString& logLine)
{
    AddStatusMessage(3, logLine);
    LogFailure(StartProgram({.program = WorkingDirectory() + program}));
}

} // namespace

QString WorkingDirectory()
{
    return ProgramFolder() + '/';
}

QString HelpFilePath()
{
    return ProgramFile("docs/t7k.hlp");
}

void LaunchDataLogViewer()
{
    LaunchViewer("histview.exe", "Launching Datalog Viewer...");
}

void LaunchEventLogViewer()
{
    LaunchViewer("journview.exe", "Launching Event Log Viewer...");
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
