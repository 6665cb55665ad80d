#pragma once

#include "manager/services/schedule/core/poll_schedule.h"
#include "platform/core/timer.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace telvo::manager {

class TTextGrid;

/// Shows and edits the schedule. Its timer drives the scans, also while it is hidden.
class TfrmPolling : public QWidget {
    Q_OBJECT

public:
    enum class Page { Schedule, Results, Setup };

    explicit TfrmPolling(TPollSchedule& schedule, QWidget* parent = nullptr);

    /// No poll runs before this.
    void Start();
    void ShowPage(Page page);

signals:
    /// For the main window's light.
    void StateChanged(bool enabled, bool hasPolls);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildSchedulePage();
    QWidget* BuildResultsPage();
    QWidget* BuildSetupPage();

    void ShowPolls();
    void ShowResults();
    void ShowState();
    void ShowProgress(const QString& unitName, int attempt);
    void ShowTimes(DateTime now);
    void Tick();

    void AddPoll();
    void EditPoll();
    void DeletePoll();
    void SetPollNow();
    void UpdatePoll(const Poll& poll);
    std::optional<Poll> SelectedPoll();
    std::optional<Poll> Edit(const Poll& poll);

    TPollSchedule& FSchedule;
    /// As the grid shows them.
    std::vector<Poll> FPolls;
    Timer timerPoll;
    bool FStarted = false;
    /// Nothing when the next tick is to scan in any case.
    std::optional<DateTime> FMinuteScanned;

    QTabWidget* FPages;
    TTextGrid* grdSchedule;
    TTextGrid* grdResults;
    QCheckBox* chkEnabled;
    QLabel* lblTime;
    QLabel* lblNextPoll;
    QLabel* lblUnit;
    QLabel* lblAttempt;
    QLabel* lblTotal;
    QWidget* FProgress = nullptr;
    QWidget* FPollButtons = nullptr;
};

} // namespace telvo::manager
