#include "manager/base/core/status_log.h"

#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/core/version_info.h"

#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace telvo::manager {

namespace {

constexpr qint64 LargestLogFile = 500 * 1024;
constexpr qsizetype LongestLogLine = 2048;

/// Apart from the rest, so that a line that is dropped takes no lock.
std::atomic<int> DebugLevel = LogOptions().debugLevel;

/// The log file, which threads use in turn.
class TLogFile {
public:
    LogOptions Options()
    {
        const std::scoped_lock lock(FMutex);
        return FOptions;
    }

    void SetOptions(const LogOptions& options)
    {
        const std::scoped_lock lock(FMutex);
        FOptions = options;
        DebugLevel = options.debugLevel;
    }

    bool SetAside()
    {
        const std::scoped_lock lock(FMutex);
        const QString path = ProgramFile(FOptions.fileName);
        return !FileExists(path) || MoveToOld(path);
    }

    /// True also when no file is wanted.
    bool Append(const QString& stamp, const QString& text)
    {
        const std::scoped_lock lock(FMutex);
        if (!FOptions.toFile)
            return true;
        const QString path = ProgramFile(FOptions.fileName);
        const bool isFull = FileExists(path) && QFileInfo(path).size() > LargestLogFile;
        if (isFull && !(MoveToOld(path) && WriteLogLine(path, stamp + "Log File Reset")))
            return false;
        return WriteLogLine(path, stamp + text);
    }

private:
    static bool MoveToOld(const QString& path) { return static_cast<bool>(MoveFileTo(path, path + ".old")); }

    /// An overlong line is left out.
    static bool WriteLogLine(const QString& path, const QString& line)
    {
        return line.size() > LongestLogLine || AppendToFile(path, ToWindows1252(line + "\r\n"));
    }

    std::mutex FMutex;
    LogOptions FOptions;
};

TLogFile& LogFile()
{
    static TLogFile file;
    return file;
}

void ReportFileFailure()
{
    AddStatusMessage(LogToScreenOnly, "Unable to create output file: '" + CurrentLogOptions().fileName + "'");
}

} // namespace

LogOptions CurrentLogOptions()
{
    return LogFile().Options();
}

void SetLogOptions(const LogOptions& options)
{
    LogFile().SetOptions(options);
}

bool IsLogged(int level)
{
    return level <= 0 || level <= DebugLevel;
}

void AddStatusMessage(int level, const QString& text)
{
    if (!IsLogged(level))
        return;
    const QString stamp = DateTimeText(Clock::WallTime()) + ": ";
    if (level != LogToFileOnly)
        emit ScreenLog().LineAdded(stamp + text);
    if (level != LogToScreenOnly && !LogFile().Append(stamp, text))
        ReportFileFailure();
}

void StartLogFile()
{
    if (!LogFile().SetAside())
        ReportFileFailure();
    AddStatusMessage(0, "Log File Started: " + CurrentLogOptions().fileName);
    AddStatusMessage(LogToFileOnly, "Telvo version " + OwnVersion().ValueOr({}).version.ReleaseText());
}

TScreenLog& ScreenLog()
{
    static TScreenLog log;
    return log;
}

} // namespace telvo::manager
