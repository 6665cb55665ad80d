#include "common/status/log/status_log.h"

#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

#include <QFileInfo>

#include <utility>

namespace telvo {

namespace {

QString Stamped(const QString& text, LogStamp stamp)
{
    const DateTime now = Clock::WallTime();
    const QString time = stamp == LogStamp::TimeFirst ? LongTimeText(now) : DateTimeText(now);
    return stamp == LogStamp::DateTimeLast ? text + ' ' + time : time + ' ' + text;
}

} // namespace

TStatusLog::TStatusLog(StatusLogOptions options, QObject* parent) : QObject(parent), FOptions(options) {}

Result<> TStatusLog::OpenFile(const QString& path)
{
    Result<> created = SaveFile(path, {});
    // The log stays where it is when the current folder changes.
    FPath = created ? QFileInfo(ResolvePath(path)).absoluteFilePath() : QString();
    FFileFailing = false;
    return created;
}

void TStatusLog::Write(const QString& text, LogTo to)
{
    const QString line = Stamped(text, FOptions.stamp);
    WriteUnstamped(line);
    if (to == LogTo::FileAndWindow && (IsFileOpen() || !FOptions.windowNeedsFile))
        emit LineForWindow(FOptions.stampInWindow ? line : text);
}

void TStatusLog::WriteUnstamped(const QString& line)
{
    if (!IsFileOpen())
        return;
    const Result<> written = AppendToFile(FPath, ToWindows1252(line + "\r\n"));
    const bool wasFailing = std::exchange(FFileFailing, !written);
    if (!written && !wasFailing)
        emit LineForWindow(written.Message());
}

} // namespace telvo
