#pragma once

#include "common/status/log/status_log.h"

#include <QObject>

#include <stop_token>

namespace telvo::viewers {

/// The panels of the status bar that hold texts; the progress bar lies between them.
enum class Panel { Main, Detail };

/// What long work knows of the operator: where to report, and whether to stop. It may be used from any thread.
class TJob : public QObject {
    Q_OBJECT

public:
    /// Forgets an earlier abort. No work may be running.
    void Rearm() { FStop = {}; }
    void Abort() { FStop.request_stop(); }
    bool IsAborted() const { return FStop.stop_requested(); }
    std::stop_token StopToken() const { return FStop.get_token(); }

    /// Logs what failed and, on a line of its own, why.
    void LogFailure(const QString& text, const std::exception& cause, LogTo to = LogTo::FileAndWindow)
    {
        LogStatusLine(text, to);
        LogStatusLine(MessageOf(cause), to);
    }

signals:
    /// An empty text clears the panel.
    void ShowStatus(telvo::viewers::Panel panel, const QString& text);
    void LogStatusLine(const QString& text, telvo::LogTo to = LogTo::FileAndWindow);
    void StartProgress(qint64 count);
    void StepProgress(qint64 records = 1);

private:
    std::stop_source FStop;
};

} // namespace telvo::viewers
