#pragma once

// What holds for the manager as a whole: where it keeps things, the viewers it starts, and whether it is about to end.

#include <QString>

namespace telvo::manager {

inline constexpr auto MakerWebAddress = "https://www.example.com/";

/// The program folder with a closing separator.
QString WorkingDirectory();

QString HelpFilePath();

/// Start the viewers, which live on by themselves. A failure is logged.
void LaunchDataLogViewer();
void LaunchEventLogViewer();

/// Set once the main window starts to close. Any thread may ask.
bool IsShuttingDown();
void SetShuttingDown(bool shuttingDown);

} // namespace telvo::manager
