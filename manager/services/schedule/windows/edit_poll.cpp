#include "manager/services/schedule/windows/edit_poll.h"

#include "datalib/telvo_lib.h"
#include "manager/base/windows/controls.h"
#include "platform/core/clock.h"
#include "platform/ui/date_time_typing.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace telvo::manager {

namespace {

using namespace std::chrono_literals;

/// The entries before it stand for the intervals 0, -1, -2 and -3.
constexpr int CustomEntry = 4;
constexpr int MinutesPerHour = 60;
constexpr int MinutesPerDay = 24 * MinutesPerHour;
constexpr int LogonSize = 16;

constexpr struct {
    const char* name;
    const char* caption;
    bool PollActions::*action;
} ActionBoxes[] = {{"chkEventlog", "Download Event Log", &PollActions::eventLog},
                   {"chkPrintEventlog", "Print Event Log", &PollActions::printEventLog},
                   {"chkDatalog", "Download Data Log", &PollActions::dataLog},
                   {"chkPrintDatalog", "Print Data Log", &PollActions::printDataLog},
                   {"chkReset", "Reset", &PollActions::reset},
                   {"chkWebStatus", "Update Web Status", &PollActions::webStatus}};

} // namespace

DateTime DueNow()
{
    const DateTime now = Clock::WallTime();
    return now - now.TimeOfDay() % 1s - 1s;
}

TfrmEditPoll::TfrmEditPoll(const Poll& poll, QWidget* parent)
    : QDialog(parent),
      FPoll(poll),
      cboUnit(Named<QComboBox>("cboUnit")),
      dtpDate(Named<QDateEdit>("dtpDate")),
      dtpTime(Named<QTimeEdit>("dtpTime")),
      cboInterval(Named<QComboBox>("cboInterval")),
      spnDays(SpinBox("spnDays", 0, 365, " Days")),
      spnHours(SpinBox("spnHours", 0, 23, " Hours")),
      spnMinutes(SpinBox("spnMinutes", 0, 55, " Minutes")),
      txtUsername(Named<QLineEdit>("txtUsername")),
      txtPassword(PasswordBox("txtPassword"))
{
    setObjectName("frmEditPoll");
    setWindowTitle("Edit Poll");
    dtpDate->setDisplayFormat("M/d/yyyy");
    dtpDate->setCalendarPopup(true);
    dtpTime->setDisplayFormat("h:mm:ss AP");
    TypeOverWholeSelection(*dtpDate);
    TypeOverWholeSelection(*dtpTime);
    for (int entry = 0; entry < CustomEntry; ++entry)
        cboInterval->addItem(IntervalText(-entry));
    cboInterval->addItem("Custom");
    spnMinutes->setSingleStep(5);
    txtUsername->setMaxLength(LogonSize);
    txtPassword->setMaxLength(LogonSize);

    auto* rows = new QVBoxLayout(this);
    rows->addLayout(FormOf({{"Select Unit:", cboUnit},
                            {"First Poll:", SideBySide({dtpDate, dtpTime})},
                            {"Interval:", cboInterval},
                            {" ", SideBySide({spnDays, spnHours, spnMinutes})}}));
    rows->addWidget(
        FormGroup("Logon, if Security is Enabled:", {{"User Name:", txtUsername}, {"Password:", txtPassword}}));
    rows->addWidget(BuildActions());
    QDialogButtonBox* const buttons = OkCancelButtons(*this);
    buttons->addButton(Button("btnPollNow", "Poll Now", [this] { PollNow(); }), QDialogButtonBox::ActionRole);
    rows->addWidget(buttons);
    const std::array<QWidget*, 9> fields{cboUnit,  dtpDate,    dtpTime,     cboInterval, spnDays,
                                         spnHours, spnMinutes, txtUsername, txtPassword};
    for (std::size_t next = 1; next < fields.size(); ++next)
        setTabOrder(fields[next - 1], fields[next]);

    Setup();
    connect(cboInterval, &QComboBox::currentIndexChanged, this, &TfrmEditPoll::ShowInterval);
    txtPassword->installEventFilter(this);
}

QGroupBox* TfrmEditPoll::BuildActions()
{
    auto* group = new QGroupBox("Actions:");
    auto* grid = new QGridLayout(group);
    for (const auto& [name, caption, action] : ActionBoxes) {
        const int place = static_cast<int>(FActions.size());
        FActions.emplace_back(Named<QCheckBox>(name, caption), action);
        grid->addWidget(FActions.back().first, place / 2, place % 2);
    }
    return group;
}

void TfrmEditPoll::Setup()
{
    std::vector<NamedUnit> units = GetUnitNames();
    std::ranges::sort(units, {}, [](const NamedUnit& unit) { return unit.name.toLower(); });
    for (const NamedUnit& unit : units)
        cboUnit->addItem(unit.name, unit.number);
    cboUnit->setCurrentIndex(cboUnit->findData(FPoll.unitNumber));

    const DateTime now = Clock::WallTime();
    const DateTime first = FPoll.nextPoll.IsZero() ? now - now.TimeOfDay() % 1h + 1h : FPoll.nextPoll;
    dtpDate->setDate(first.ToQDate());
    dtpTime->setTime(first.ToQTime());

    const int minutes = std::max(FPoll.interval, 0);
    cboInterval->setCurrentIndex(minutes > 0 || FPoll.interval < poll_interval::Monthly ? CustomEntry
                                                                                        : -FPoll.interval);
    spnDays->setValue(minutes / MinutesPerDay);
    spnHours->setValue(minutes % MinutesPerDay / MinutesPerHour);
    spnMinutes->setValue(minutes % MinutesPerHour);
    ShowInterval();

    txtUsername->setText(FPoll.logon.userName);
    FPasswordIsHidden = !FPoll.logon.password.isEmpty();
    txtPassword->setText(FPasswordIsHidden ? "********" : "");
    for (const auto& [box, action] : FActions)
        box->setChecked(FPoll.actions.*action);
}

void TfrmEditPoll::ShowInterval()
{
    for (QSpinBox* part : {spnDays, spnHours, spnMinutes})
        part->setEnabled(cboInterval->currentIndex() == CustomEntry);
}

bool TfrmEditPoll::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && std::exchange(FPasswordIsHidden, false))
        txtPassword->clear();
    return QDialog::eventFilter(watched, event);
}

Poll TfrmEditPoll::Edited() const
{
    Poll poll = FPoll;
    poll.unitNumber = cboUnit->currentData().toInt();
    poll.nextPoll = DateTime::FromQt(dtpDate->date(), dtpTime->time());
    poll.interval = cboInterval->currentIndex() != CustomEntry
                        ? -cboInterval->currentIndex()
                        : spnDays->value() * MinutesPerDay + spnHours->value() * MinutesPerHour + spnMinutes->value();
    poll.logon = {txtUsername->text(), FPasswordIsHidden ? FPoll.logon.password : txtPassword->text()};
    for (const auto& [box, action] : FActions)
        poll.actions.*action = box->isChecked();
    return poll;
}

void TfrmEditPoll::PollNow()
{
    const DateTime due = DueNow();
    dtpDate->setDate(due.ToQDate());
    dtpTime->setTime(due.ToQTime());
    if (FPoll.number == NoPoll)
        cboInterval->setCurrentIndex(-poll_interval::Once);
    Accept(false);
}

void TfrmEditPoll::Accept(bool checkTime)
{
    if (Check(checkTime))
        QDialog::accept();
}

bool TfrmEditPoll::Check(bool checkTime)
{
    const auto refuse = [this](const QString& reason) {
        ShowError(this, reason);
        return false;
    };
    const Poll poll = Edited();
    if (cboUnit->currentIndex() < 0)
        return refuse("You didn't select a Telvo Unit");
    if (checkTime && poll.nextPoll < Clock::WallTime())
        return refuse("The First Poll time must be after than the current date/time.");
    if (poll.actions == PollActions())
        return refuse("You haven't selected any actions to perform.");
    if (poll.actions.reset && !poll.actions.dataLog)
        return Confirm(this, "Are you sure you want to reset the unit's data logger without downloading it?");
    if (cboInterval->currentIndex() == CustomEntry && poll.interval == 0)
        return refuse("Invalid Poll Interval.");
    return true;
}

} // namespace telvo::manager
