#pragma once

#include "platform/core/result.h"

#include <QObject>
#include <QString>

namespace telvo {

/// Where a log line carries its time.
enum class LogStamp {
    TimeFirst,     ///< "1:02:03 PM text"
    DateTimeFirst, ///< "3/4/2021 1:02:03 PM text"
    DateTimeLast,  ///< "text 3/4/2021 1:02:03 PM"
};

enum class LogTo { File, FileAndWindow };

/// How one program's log differs from another's.
struct StatusLogOptions {
    LogStamp stamp = LogStamp::DateTimeLast;
    /// The window gets the line as the file does, and not the bare text.
    bool stampInWindow = false;
    /// The window gets lines only while the file is open.
    bool windowNeedsFile = false;
};

/// A companion program's status log: stamps each text, appends it to the log file while one is open,
/// and offers it to a window. For the main thread only.
class TStatusLog : public QObject {
    Q_OBJECT

public:
    explicit TStatusLog(StatusLogOptions options = {}, QObject* parent = nullptr);

    /// Creates the file anew, which empties an existing one. After a failure no file is open.
    Result<> OpenFile(const QString& path);
    void CloseFile() { FPath.clear(); }
    bool IsFileOpen() const { return !FPath.isEmpty(); }

    /// Never fails: the window is told when the file stops taking lines, and later lines are still tried.
    void Write(const QString& text, LogTo to = LogTo::FileAndWindow);
    /// Appends `line` to the file as it is, without a time.
    void WriteUnstamped(const QString& line);

signals:
    void LineForWindow(const QString& line);

private:
    StatusLogOptions FOptions;
    QString FPath;
    bool FFileFailing = false;
};

} // namespace telvo
