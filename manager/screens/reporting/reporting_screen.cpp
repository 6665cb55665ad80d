#include "manager/screens/reporting/reporting_screen.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "platform/core/date_text.h"

#include <QCheckBox>
#include <QSpinBox>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds PollPeriod{1};
// The bits of `reg::ReportingSendReportLog`.
constexpr int WithEvents = 1;
constexpr int WithDataLog = 2;

constexpr int HeadingLines = 17;
constexpr int LinesPerPage = 90;
constexpr int PointsPerLine = 5;

int DataLogLines(const TTelvoMap& map, int records)
{
    int points = 0;
    while (points < reg::DataLogUaf.count && map[reg::DataLogUaf(points)].AsInteger() != 0)
        ++points;
    return points + records * (points / PointsPerLine + 1);
}

} // namespace

TfrmTelvoReporting::TfrmTelvoReporting(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoReporting", "Reporting"),
      chkEvents(CheckBox("chkEvents", "Event Log")),
      chkDatalog(CheckBox("chkDatalog", "Data Log")),
      spinEvents(SpinBox("spinEvents", 1, 1000, " records")),
      spinDatalogs(SpinBox("spinDatalogs", 1, 50000, " records")),
      lblPages(ValueLabel("lblPages"))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildSchedule());
    column->addWidget(BuildContents());
    column->addLayout(ButtonRow());
}

QWidget* TfrmTelvoReporting::BuildSchedule()
{
    QSpinBox* spinHours = SpinBox("spinHours", 0, 199);
    QSpinBox* spinMin = SpinBox("spinMin", 0, 59);
    const auto show = [=](const TRegClass& item) {
        SetSpinValue(spinHours, item.AsInteger() / 3600);
        SetSpinValue(spinMin, item.AsInteger() % 3600 / 60);
    };
    const auto write = [=](TRegClass& item) { item.SetInteger(spinHours->value() * 3600 + spinMin->value() * 60); };
    Watch(reg::ReportingInterval, show).EditedBy(spinHours, write).EditedBy(spinMin, write);

    QLabel* lblTime = ValueLabel("lblTime");
    Show(lblTime, reg::RealTimeClock, [](const TRegClass& item) {
        return LongTimeText(TimeOf(item));
    }).PolledEvery(PollPeriod);
    Polls().Add(reg::NextReportTime, PollPeriod);
    return FormGroup("Schedule",
                     {{"Report Interval:", Packed({spinHours, new QLabel("hours"), spinMin, new QLabel("minutes")})},
                      {"Next Report Time:", NextTimeMasks(*this, reg::NextReportTime, reg::ReportingInterval)},
                      {"System Time:", lblTime}});
}

QWidget* TfrmTelvoReporting::BuildContents()
{
    const auto estimate = [this] { ShowEstimate(); };
    const auto show = [this](const TRegClass& item) {
        const int contents = item.AsInteger() <= (WithEvents | WithDataLog) ? item.AsInteger() : 0;
        chkEvents->setChecked(contents & WithEvents);
        chkDatalog->setChecked(contents & WithDataLog);
    };
    const auto write = [this](TRegClass& item) {
        item.SetInteger((chkEvents->isChecked() ? WithEvents : 0) | (chkDatalog->isChecked() ? WithDataLog : 0));
    };
    Bind(spinEvents, reg::ReportingEventsToSend).Then(estimate);
    Bind(spinDatalogs, reg::ReportingDataLogRecordsToSend).Then(estimate);
    Watch(reg::ReportingSendReportLog, show)
        .EditedBy(chkEvents, write)
        .EditedBy(chkDatalog, write)
        .Then([this] { EnableCounts(); })
        .Then(estimate);
    Watch(reg::DataLogRecordsUsed, [this](const TRegClass&) { ShowEstimate(); }).PolledEvery(PollPeriod);

    auto* form = new QFormLayout;
    form->addRow(chkEvents, spinEvents);
    form->addRow(chkDatalog, spinDatalogs);
    form->addRow(lblPages);
    auto* group = new QGroupBox("Contents");
    group->setLayout(form);
    return group;
}

void TfrmTelvoReporting::EnableCounts()
{
    // After a click, the count of an unchecked box stays as it is while the other box is checked.
    const bool keepsState = !IsFilling() && (chkEvents->isChecked() || chkDatalog->isChecked());
    for (const auto& [box, count] : {std::pair{chkEvents, spinEvents}, {chkDatalog, spinDatalogs}}) {
        if (box->isChecked() || !keepsState)
            count->setEnabled(box->isChecked() && Allows(Access::Programming));
    }
}

void TfrmTelvoReporting::ShowEstimate()
{
    if (!chkEvents->isChecked() && !chkDatalog->isChecked())
        return lblPages->setText("No report will be sent.");
    const int lines = HeadingLines + (chkEvents->isChecked() ? spinEvents->value() : 0) +
                      (chkDatalog->isChecked() ? DataLogLines(Map(), spinDatalogs->value()) : 0);
    lblPages->setText(QString("Report will be an estimated %1 pages.").arg(lines / LinesPerPage + 1));
}

} // namespace telvo::manager
