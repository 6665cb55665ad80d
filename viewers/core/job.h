#pragma once

#include "common/status/log/status_log.h"
#include "platform/core/hand_over.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <stop_token>

namespace telvo::viewers {

/// The panels of the status bar that hold texts; the progress bar lies between them.
enum class Panel { Main, Detail };

/// What long work knows of the operator: where to report, and whether to stop. It may be used from any thread; what
/// is reported from another arrives in the job's own, in order, by way of a hand-over that the thread sanitizer sees.
class TJob : public QObject {
    Q_OBJECT

public:
    /// Forgets an earlier abort. No work may be running.
    void Rearm() { FStop = {}; }
    void Abort() { FStop.request_stop(); }
    bool IsAborted() const { return FStop.stop_requested(); }
    std::stop_token StopToken() const { return FStop.get_token(); }

    /// An empty text clears the panel.
    void ShowStatus(Panel panel, const QString& text)
    {
        Report([=, this] { emit StatusShown(panel, text); });
    }
    void LogStatusLine(const QString& text, LogTo to = LogTo::FileAndWindow)
    {
        Report([=, this] { emit StatusLineLogged(text, to); });
    }
    void StartProgress(qint64 count)
    {
        Report([=, this] { emit ProgressStarted(count); });
    }
    void StepProgress(qint64 records = 1)
    {
        Report([=, this] { emit ProgressStepped(records); });
    }
    /// Logs what failed and, on a line of its own, why.
    void LogFailure(const QString& text, const std::exception& cause, LogTo to = LogTo::FileAndWindow)
    {
        LogStatusLine(text, to);
        LogStatusLine(MessageOf(cause), to);
    }
    /// Runs `call` in the job's thread after what was reported before it.
    void AfterReports(std::function<void()> call) { Report(std::move(call)); }

signals:
    void StatusShown(telvo::viewers::Panel panel, const QString& text);
    void StatusLineLogged(const QString& text, telvo::LogTo to);
    void ProgressStarted(qint64 count);
    void ProgressStepped(qint64 records);

private:
    /// At once in the job's thread, since its commands report as they go; from another, in its turn.
    void Report(std::function<void()> call)
    {
        if (QThread::currentThread() == thread())
            call();
        else
            FHandOver.Post(std::move(call));
    }

    std::stop_source FStop;
    THandOver FHandOver{this};
};

} // namespace telvo::viewers
