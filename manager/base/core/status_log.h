#pragma once

// The manager's status log: time-stamped lines for the main window and, when wanted, for a file.
// Any thread may call these functions.

#include <QObject>
#include <QString>

namespace telvo::manager {

// Levels 1 to 10 are logged when the debug level is at least as high, and level 0 always.
inline constexpr int LogToFileOnly = -1;
inline constexpr int LogToScreenOnly = -2;
inline constexpr int HighestDebugLevel = 10;

/// [Options] Debug, DebugLog and LogFile of the settings.
struct LogOptions {
    int debugLevel = 99; ///< Everything, until the settings are read.
    bool toFile = false;
    QString fileName; ///< A relative one counts from the program folder.

    bool operator==(const LogOptions&) const = default;
};

LogOptions CurrentLogOptions();
void SetLogOptions(const LogOptions& options);

/// Whether a line of this level is logged now; for a caller whose text is costly to build.
bool IsLogged(int level);

/// Never fails: a file that takes no line is reported on the screen. A file above 500 KiB is first set aside
/// as "<name>.old".
void AddStatusMessage(int level, const QString& text);

/// Logs the error of a failed `Result` at level 0. True when it did not fail.
bool LogFailure(const auto& result)
{
    if (!result)
        AddStatusMessage(0, result.Message());
    return static_cast<bool>(result);
}

/// Sets the present file aside as "<name>.old" and begins a new one. Call it when the file is switched on.
void StartLogFile();

/// Offers the lines that are meant for the screen.
class TScreenLog : public QObject {
    Q_OBJECT

signals:
    /// Emitted on the thread that logged.
    void LineAdded(const QString& line);
};

TScreenLog& ScreenLog();

} // namespace telvo::manager
