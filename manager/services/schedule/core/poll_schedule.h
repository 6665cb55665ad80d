#pragma once

#include "manager/services/schedule/core/poll_runner.h"
#include "manager/services/schedule/core/poll_table.h"

#include <QObject>

#include <deque>

namespace telvo::manager {

/// [Polling] of the settings.
struct PollingSettings {
    static constexpr int MostAttempts = 10;
    static constexpr int LongestDelay = 60;
    static constexpr int MostResults = 200;

    bool enabled = false; ///< At start-up.
    int attempts = 3;     ///< After the first of an occurrence.
    int delay = 5;        ///< In minutes, between two attempts.
    int results = 50;
    int top = 1;
    int left = 1;
    int height = 0;
};

struct TPollResult {
    QString unitName;
    DateTime time;
    QString text;
};

/// Runs the polls that fall due, and works out when each is due next.
class TPollSchedule : public QObject {
    Q_OBJECT

public:
    using Runner = std::function<PollOutcome(const Poll&)>;

    /// Reads the settings and opens the table. The operator is told when that fails.
    explicit TPollSchedule(Runner runPoll);

    TPollTable& Table() { return FTable; }
    /// The earliest first; none when the table cannot be read.
    std::vector<Poll> Polls() const;

    PollingSettings& Options() { return FOptions; }
    void SaveOptions() const;

    bool IsEnabled() const { return FEnabled; }
    void SetPollingEnabled(bool enabled);

    bool IsScanning() const { return FScanning; }
    /// The first scan of a manager that started with polling on asks before it makes up for missed polls.
    /// Pumps messages.
    void RunDuePolls();

    /// The newest first.
    const std::deque<TPollResult>& Results() const { return FResults; }
    void DeleteResult(int position);
    void ClearResults();

signals:
    void EnabledChanged(bool enabled);
    /// By a scan.
    void PollsChanged();
    void ResultsChanged();
    /// The question about missed polls follows.
    void MissedPollsFound();
    void PollStarted(const QString& unitName, int attempt);
    void ScanEnded();

private:
    /// What a scan does with the polls that are due.
    enum class Course { Run, Delay, Skip };

    Course AskAboutMissedPolls();
    Result<> Serve(Poll poll, Course course);
    void AddResult(const Poll& poll, const QString& text);

    const Runner FRunPoll;
    TPollTable FTable;
    PollingSettings FOptions;
    std::deque<TPollResult> FResults;
    bool FEnabled = false;
    bool FStartingUp = false;
    bool FScanning = false;
};

} // namespace telvo::manager
