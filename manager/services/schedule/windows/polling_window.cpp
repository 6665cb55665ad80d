#include "manager/services/schedule/windows/polling_window.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/base/windows/controls.h"
#include "manager/base/windows/text_grid.h"
#include "manager/services/schedule/windows/edit_poll.h"
#include "platform/core/date_text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

namespace telvo::manager {

namespace {

using namespace std::chrono_literals;

constexpr QSize DesignedSize{720, 420};
constexpr int MostPartialRecords = 1000;

/// What lies above, over a row of what keeps to the left and what keeps to the right.
QWidget* PageOf(QWidget* above, QWidget* left, QWidget* right)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(above, 0, 0, 1, 2);
    grid->addWidget(left, 1, 0, Qt::AlignLeft);
    grid->addWidget(right, 1, 1, Qt::AlignRight);
    return page;
}

QSpinBox* SettingBox(const QString& name, int& setting, int highest, const QString& suffix = {})
{
    QSpinBox* const box = SpinBox(name, 0, highest, suffix);
    box->setValue(setting);
    QObject::connect(box, &QSpinBox::valueChanged, box, [&setting](int value) { setting = value; });
    return box;
}

QGroupBox* BuildPartialDownloadGroup()
{
    auto* useAll = Named<QCheckBox>("chkUseAll", "Use All");
    QSpinBox* const records = SpinBox("spnRecords", 1, MostPartialRecords);
    useAll->setChecked(!Settings().options.partialDLDownload);
    records->setValue(Settings().options.partialDLCount);
    records->setEnabled(!useAll->isChecked());
    QObject::connect(useAll, &QCheckBox::toggled, records, [records](bool all) {
        records->setEnabled(!all);
        Settings().options.partialDLDownload = !all;
        (void)SaveSettings(); // It logs a failure.
    });
    QObject::connect(records, &QSpinBox::valueChanged, records, [](int count) {
        Settings().options.partialDLCount = count;
        (void)SaveSettings();
    });
    return FormGroup("Data Log", {{"Maximum Records to Poll", SideBySide({records, useAll})}});
}

} // namespace

TfrmPolling::TfrmPolling(TPollSchedule& schedule, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FSchedule(schedule),
      timerPoll(1s, [this] { Tick(); }),
      FPages(Named<QTabWidget>("pages")),
      grdSchedule(new TTextGrid("grdSchedule", {"Unit Description", "Next Poll", "Poll Interval", "Action"})),
      grdResults(new TTextGrid("grdResults", {"Unit Description", "Date/Time", "Result"})),
      chkEnabled(Named<QCheckBox>("chkEnabled", "Polling Enabled:")),
      lblTime(ValueLabel("lblTime")),
      lblNextPoll(ValueLabel("lblNextPoll")),
      lblUnit(ValueLabel("lblUnit")),
      lblAttempt(ValueLabel("lblAttempt")),
      lblTotal(ValueLabel("lblTotal"))
{
    setObjectName("frmPolling");
    setWindowTitle("Polling Schedule");
    FPages->addTab(BuildSchedulePage(), "Schedule");
    FPages->addTab(BuildResultsPage(), "Results");
    FPages->addTab(BuildSetupPage(), "Setup");
    FProgress = SideBySide({new QLabel("Polling:"), lblUnit, new QLabel("Attempt:"), lblAttempt});
    chkEnabled->setLayoutDirection(Qt::RightToLeft);

    auto* grid = new QGridLayout(this);
    grid->addWidget(chkEnabled, 0, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    grid->addWidget(lblTime, 0, 1, Qt::AlignRight);
    grid->addWidget(SideBySide({new QLabel("Time until Next Poll:"), lblNextPoll}), 1, 0, Qt::AlignLeft);
    grid->addWidget(FPages, 2, 0, 1, 2);
    grid->addWidget(FProgress, 3, 0, Qt::AlignLeft);
    grid->addWidget(Button("btnOK", "OK", [this] { close(); }), 3, 1, Qt::AlignRight);
    FProgress->hide();

    connect(chkEnabled, &QCheckBox::clicked, &FSchedule, &TPollSchedule::SetPollingEnabled);
    connect(&FSchedule, &TPollSchedule::EnabledChanged, this, &TfrmPolling::ShowState);
    connect(&FSchedule, &TPollSchedule::PollsChanged, this, &TfrmPolling::ShowPolls);
    connect(&FSchedule, &TPollSchedule::ResultsChanged, this, &TfrmPolling::ShowResults);
    connect(&FSchedule, &TPollSchedule::MissedPollsFound, this, [this] { ShowPage(Page::Schedule); });
    connect(&FSchedule, &TPollSchedule::PollStarted, this, &TfrmPolling::ShowProgress);
    connect(&FSchedule, &TPollSchedule::ScanEnded, FProgress, &QWidget::hide);

    const PollingSettings& options = FSchedule.Options();
    const QRect place =
        MainWindowPlace({options.left, options.top, 0, options.height}, DesignedSize, screen()->virtualSize());
    RestorePlace(*this, place, {options.left, options.top, place.width(), options.height});
}

QWidget* TfrmPolling::BuildSchedulePage()
{
    connect(grdSchedule, &QTableWidget::cellDoubleClicked, this, &TfrmPolling::EditPoll);
    FPollButtons = SideBySide({Button("btnEdit", "Edit Poll", [this] { EditPoll(); }),
                               Button("btnDelete", "Delete Poll", [this] { DeletePoll(); }),
                               Button("btnPollNow", "Poll Now", [this] { SetPollNow(); })});
    return PageOf(grdSchedule, Button("btnAdd", "Add Poll", [this] { AddPoll(); }), FPollButtons);
}

QWidget* TfrmPolling::BuildResultsPage()
{
    return PageOf(
        grdResults, SideBySide({new QLabel("Total Polls:"), lblTotal}),
        SideBySide({Button("btnDeleteResult", "Delete", [this] { FSchedule.DeleteResult(grdResults->ChosenRow()); }),
                    Button("btnClear", "Clear", [this] { FSchedule.ClearResults(); })}));
}

QWidget* TfrmPolling::BuildSetupPage()
{
    PollingSettings& options = FSchedule.Options();
    auto* atStartup = Named<QCheckBox>("chkStartup");
    atStartup->setChecked(options.enabled);
    connect(atStartup, &QCheckBox::toggled, this, [&options](bool on) { options.enabled = on; });
    QSpinBox* const results = SettingBox("spnResults", options.results, PollingSettings::MostResults);
    connect(results, &QSpinBox::valueChanged, this, &TfrmPolling::ShowResults);

    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->addWidget(
        FormGroup("Polling",
                  {{"Enable polling on application startup:", atStartup},
                   {"Retry Attempts:", SettingBox("spnAttempts", options.attempts, PollingSettings::MostAttempts)},
                   {"Failure Delay:", SettingBox("spnDelay", options.delay, PollingSettings::LongestDelay, " minutes")},
                   {"Maximum number of polls kept in results:", results}}));
    rows->addWidget(BuildPartialDownloadGroup());
    rows->addStretch();
    return page;
}

void TfrmPolling::Start()
{
    FStarted = true;
    ShowPolls();
}

void TfrmPolling::ShowPage(Page page)
{
    FPages->setCurrentIndex(static_cast<int>(page));
    BringToFront(*this);
}

void TfrmPolling::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ShowPolls();
    ShowResults();
    ShowTimes(Clock::WallTime());
}

void TfrmPolling::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timerPoll.SetActive(FStarted && (FSchedule.IsEnabled() || isVisible()));
    PollingSettings& options = FSchedule.Options();
    const QRect place = PlaceOf(*this);
    options.left = place.left();
    options.top = place.top();
    options.height = place.height();
    FSchedule.SaveOptions();
}

void TfrmPolling::ShowPolls()
{
    FPolls = FSchedule.Polls();
    QList<QStringList> rows;
    for (const Poll& poll : FPolls) {
        rows.append({GetUnitName(poll.unitNumber), DateTimeText(poll.nextPoll), IntervalText(poll.interval),
                     ActionsText(poll.actions)});
    }
    grdSchedule->SetRows(rows, "     -   No Polls Defined   -");
    grdSchedule->selectRow(0);
    FPollButtons->setEnabled(!FPolls.empty());
    ShowState();
}

void TfrmPolling::ShowResults()
{
    const bool keepsNone = FSchedule.Options().results == 0;
    QList<QStringList> rows;
    for (const TPollResult& result : FSchedule.Results())
        rows.append({result.unitName, DateTimeText(result.time), result.text});
    lblTotal->setText(QString::number(rows.size()));
    grdResults->SetRows(keepsNone ? QList<QStringList>() : rows,
                        keepsNone ? "    -   Max set to Zero   -" : "     -   No Results Yet   -");
}

void TfrmPolling::ShowState()
{
    chkEnabled->setChecked(FSchedule.IsEnabled());
    FMinuteScanned.reset();
    timerPoll.SetActive(FStarted && (FSchedule.IsEnabled() || isVisible()));
    emit StateChanged(FSchedule.IsEnabled(), !FPolls.empty());
}

void TfrmPolling::ShowProgress(const QString& unitName, int attempt)
{
    lblNextPoll->setText("Processing...");
    lblUnit->setText(unitName);
    lblAttempt->setText(QString::number(attempt));
    FProgress->show();
}

void TfrmPolling::ShowTimes(DateTime now)
{
    lblTime->setText(FormatDateTime(u"m/d/yyyy h:nn AM/PM", now));
    if (FSchedule.IsScanning())
        return;
    if (!FSchedule.IsEnabled())
        lblNextPoll->setText("Polling is Disabled");
    else
        lblNextPoll->setText(FPolls.empty() ? "No Polls Defined" : CountdownText(FPolls.front().nextPoll - now));
}

void TfrmPolling::Tick()
{
    const DateTime now = Clock::WallTime();
    ShowTimes(now);
    const DateTime minute = now - now.TimeOfDay() % 1min;
    if (FSchedule.IsEnabled() && !FSchedule.IsScanning() && std::exchange(FMinuteScanned, minute) != minute)
        FSchedule.RunDuePolls();
}

void TfrmPolling::AddPoll()
{
    const std::optional<Poll> poll =
        Edit({.interval = poll_interval::Weekly, .actions = {.eventLog = true, .dataLog = true}});
    if (poll && !LogFailure(FSchedule.Table().AddPoll(*poll)))
        ShowError(this, "Error adding poll.");
    ShowPolls();
}

void TfrmPolling::EditPoll()
{
    const std::optional<Poll> selected = SelectedPoll();
    if (const std::optional<Poll> edited = selected ? Edit(*selected) : std::nullopt)
        UpdatePoll(*edited);
}

void TfrmPolling::DeletePoll()
{
    const std::optional<Poll> poll = SelectedPoll();
    if (!poll || !Confirm(this, "Are you sure you want to delete this poll?"))
        return;
    if (const Result<> deleted = FSchedule.Table().DeletePoll(poll->number); !deleted)
        ShowError(this, deleted.Message());
    ShowPolls();
}

void TfrmPolling::SetPollNow()
{
    if (std::optional<Poll> poll = SelectedPoll()) {
        poll->nextPoll = DueNow();
        UpdatePoll(*poll);
    }
}

void TfrmPolling::UpdatePoll(const Poll& poll)
{
    const Result<bool> found = FSchedule.Table().UpdatePoll(poll);
    if (!LogFailure(found))
        ShowError(this, "Error editing poll.");
    else if (!*found)
        ShowError(this, "Unable to find poll.");
    ShowPolls();
}

std::optional<Poll> TfrmPolling::SelectedPoll()
{
    if (const int row = grdSchedule->ChosenRow(); row >= 0)
        return FPolls.at(row);
    ShowError(this, "No Poll Selected.");
    return std::nullopt;
}

std::optional<Poll> TfrmPolling::Edit(const Poll& poll)
{
    TModal<TfrmEditPoll> dialog(poll, this);
    return dialog.Run() ? std::optional(dialog->Edited()) : std::nullopt;
}

} // namespace telvo::manager
