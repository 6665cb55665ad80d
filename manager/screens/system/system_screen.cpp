#include "manager/screens/system/system_screen.h"

#include "manager/base/core/conversions.h"
#include "manager/base/core/unit_ini.h"
#include "manager/base/windows/controls.h"
#include "manager/link/registers/dialing_records.h"
#include "manager/link/registers/value_texts.h"
#include "manager/link/session/logon.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/operations/identity.h"
#include "manager/screens/system/advanced_dialout.h"
#include "manager/screens/system/password_dialog.h"
#include "manager/screens/system/users_dialog.h"
#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/ui/date_time_typing.h"
#include "platform/ui/modal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds ClockPeriod{1};
constexpr int LowestAddress = 1;
constexpr int HighestAddress = 247;
constexpr auto RememberedUsers = "Users";

QString AccessText(int level)
{
    return AccessOfLevel(level) == Access::Service ? "Back Door" : AccessLevelTexts().value(level, "Unknown");
}

} // namespace

TfrmTelvoSystem::TfrmTelvoSystem(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoSystem", "System"),
      dtDate(Named<QDateEdit>("dtDate")),
      dtTime(Named<QTimeEdit>("dtTime")),
      // Wider than an address can be, so that a number beyond the range is corrected and not cut short.
      spinSlaveID(SpinBox("spinSlaveID", 0, 999)),
      btnSetID(Command("btnSetID", "Set", Access::Administrator, [this] { SetSlaveAddress(); })),
      lblCurrentUser(ValueLabel("lblCurrentUser")),
      lblOnSince(ValueLabel("lblOnSince")),
      lblAccessLevel(ValueLabel("lblAccessLevel")),
      lblLogins(ValueLabel("lblLogins")),
      chkSave(CheckBox("chkSave")),
      btnPassword(Command("btnPassword", "Change", Access::StatusOnly,
                          [this] { TfrmTelvoPassword::ChangePassword(Unit(), this); }))
{
    QPushButton* btnAccounts = Command("btnAccounts", "User Accounts", Access::Administrator, [this] {
        TModal<TfrmTelvoUsers>(Unit(), this).Run();
        QueueReads({reg::CurrentUsername});
    });

    auto* grid = new QGridLayout(this);
    grid->addWidget(BuildIdentity(), 0, 0);
    grid->addWidget(BuildDialout(), 1, 0);
    grid->addWidget(BuildReception(), 2, 0);
    grid->addWidget(BuildClock(), 0, 1);
    grid->addWidget(BuildCurrentUser(), 1, 1);
    grid->addWidget(BuildCodes(), 2, 1);
    grid->addLayout(ButtonRow({btnAccounts}), 3, 0, 1, 2);
    btnAccounts->setVisible(Allows(Access::Administrator));
}

QSpinBox* TfrmTelvoSystem::BoundSpin(const QString& name, int index, int lowest, int highest, const QString& suffix)
{
    QSpinBox* spin = SpinBox(name, lowest, highest, suffix);
    Bind(spin, index);
    return spin;
}

QWidget* TfrmTelvoSystem::BuildDialout()
{
    QComboBox* cboDialMethod = ComboBox("cboDialMethod", DialMethodTexts());
    QLineEdit* txtDialPrefix = EditBox("txtDialPrefix", 8);
    QComboBox* cboPageSpeed = ComboBox("cboPageSpeed", PageSpeedTexts());
    Bind(cboDialMethod, reg::DialMethod);
    Bind(txtDialPrefix, reg::DialingPrefix);
    Bind(cboPageSpeed, reg::AlphanumericPageSpeed);
    QPushButton* btnAdvanced = Command("btnAdvanced", "Advanced", Access::Administrator, [this] {
        FAdvanced.Open([this] { return new TfrmTelvoAdvDialout(ChildContext()); }, "'%1', Advanced Dialout Settings");
    });
    btnAdvanced->setToolTip("Advanced Dialout Settings");

    return FormGroup("Alarm Dialout",
                     {{"Dial Method:", cboDialMethod},
                      {"Dialing Prefix:", txtDialPrefix},
                      {"Voice Reps:", BoundSpin("spinVoiceReps", reg::VoiceReps, 1, 10)},
                      {"Maximum Calling Rounds:", BoundSpin("spinMaxCallRounds", reg::MaximumCallingRounds, 0, 100)},
                      {"Alphanumeric Page Speed:", cboPageSpeed},
                      {{}, Packed({btnAdvanced})}});
}

QWidget* TfrmTelvoSystem::BuildReception()
{
    return FormGroup("Call Reception",
                     {{"Rings 'til Answer:", BoundSpin("spinRings", reg::RingsTillAnswer, 1, 20)},
                      {"Carrier Wait Time:", BoundSpin("spinWaitTime", reg::CarrierWaitTime, 0, 90, " seconds")},
                      {"Online Time-Out:", BoundSpin("spinOnlineTimeout", reg::OnlineTimeout, 0, 255, " minutes")}});
}

QWidget* TfrmTelvoSystem::BuildClock()
{
    // A unit's time has no zone, so no hour of it may be taken for one that summer time skips.
    dtDate->setTimeSpec(Qt::UTC);
    dtDate->setDisplayFormat("dddd, MMMM d, yyyy");
    dtDate->setMinimumDate(UnitSecondsToDateTime(0).ToQDate());
    dtDate->setCalendarPopup(true);
    dtDate->calendarWidget()->installEventFilter(this);
    // Qt makes room for the first and the last date, and neither is the widest that can show.
    const auto width = [this](QDate date) {
        return dtDate->fontMetrics().horizontalAdvance(date.toString(dtDate->displayFormat()));
    };
    const int widest = width(QDate(2000, 9, 27)); // a Wednesday in September
    const int allowed = std::max(width(dtDate->minimumDate()), width(dtDate->maximumDate()));
    dtDate->setMinimumWidth(dtDate->sizeHint().width() + std::max(widest - allowed, 0));
    dtTime->setDisplayFormat("h:mm:ss AP");
    TypeOverWholeSelection(*dtDate);
    TypeOverWholeSelection(*dtTime);

    const auto show = [this](const TRegClass& item) {
        if (dtDate->hasFocus() || dtTime->hasFocus() || dtDate->calendarWidget()->isVisible())
            return;
        dtDate->setDate(TimeOf(item).ToQDate());
        dtTime->setTime(TimeOf(item).ToQTime());
    };
    const auto write = [this](TRegClass&) {
        if (!dtDate->calendarWidget()->isVisible())
            WriteClock(PickedTime());
    };
    FClock = &Watch(reg::RealTimeClock, show).EditedBy(dtDate, write).EditedBy(dtTime, write).PolledEvery(ClockPeriod);

    QCheckBox* chkAutoDaylight = CheckBox("chkAutoDaylight", "Auto-Daylight Savings");
    Bind(chkAutoDaylight, reg::AutoDaylightSavings);
    QPushButton* btnSetToPC =
        Command("btnSetToPC", "Set to PC", Access::Programming, [this] { WriteClock(Clock::WallTime()); });
    QWidget* group =
        FormGroup("Clock", {{"Date:", dtDate}, {"Time:", SideBySide({dtTime, btnSetToPC})}, {{}, chkAutoDaylight}});
    btnSetToPC->setVisible(Allows(Access::Programming));
    return group;
}

QWidget* TfrmTelvoSystem::BuildIdentity()
{
    QLineEdit* txtName = EditBox("txtName", 24);
    QLineEdit* txtIDNumber = EditBox("txtIDNumber", 16);
    Bind(txtName, reg::UnitName).Needs(Access::Administrator);
    Bind(txtIDNumber, reg::UnitIdNumber).Needs(Access::Administrator);

    Watch(reg::SlaveAddress, [this](const TRegClass& item) { SetSpinValue(spinSlaveID, item.AsInteger()); });
    spinSlaveID->setEnabled(Allows(Access::Administrator));
    KeepRoom(btnSetID);
    btnSetID->hide();
    connect(spinSlaveID, &QSpinBox::valueChanged, this, [this](int value) {
        SetSpinValue(spinSlaveID, std::clamp(value, LowestAddress, HighestAddress));
        btnSetID->setVisible(!IsFilling() && spinSlaveID->value() != Unit().SlaveAddress());
    });
    return FormGroup("Identification", {{"Unit Name:", txtName},
                                        {"Unit ID Number:", txtIDNumber},
                                        {"Slave Address:", SideBySide({spinSlaveID, btnSetID})}});
}

QWidget* TfrmTelvoSystem::BuildCodes()
{
    const auto codeBox = [this](const QString& name, int index) {
        QLineEdit* box = PasswordBox(name);
        box->setMaxLength(Map()[index].Length());
        Bind(box, index).Needs(Access::Administrator);
        return box;
    };
    return FormGroup("Voice Call Security", {{"Voice PW", codeBox("txtVoice", reg::VoicePassword)},
                                             {"Ack. Code", codeBox("txtAck", reg::AcknowledgmentCode)}});
}

QWidget* TfrmTelvoSystem::BuildCurrentUser()
{
    for (const int index : {reg::CurrentUsername, reg::PasswordsEnabled, reg::CurrentAccessLevel})
        Watch(index, [this](const TRegClass&) { ShowCurrentUser(); });
    connect(chkSave, &QCheckBox::toggled, this, &TfrmTelvoSystem::RememberPassword);
    chkSave->setEnabled(Allows(Access::StatusOnly));
    btnPassword->setToolTip("Change Password");
    return FormGroup("Current User", {{"User:", lblCurrentUser},
                                      {"On Since:", lblOnSince},
                                      {"Access Level:", lblAccessLevel},
                                      {"Logins:", lblLogins},
                                      {"Remember Password:", chkSave},
                                      {"Password:", btnPassword}});
}

void TfrmTelvoSystem::AttachUnit()
{
    for (int index = reg::DialMethod; index <= reg::AutoDaylightSavings; ++index)
        QueueReads({index});
    QueueReads({reg::RealTimeClock, reg::SlaveAddress, reg::UnitIdNumber, reg::UnitName, reg::PcAlarmDialout,
                reg::EmailPhoneNumber});
}

void TfrmTelvoSystem::FormClose()
{
    // The unit window shows these two.
    QueueReads({reg::UnitIdNumber, reg::SlaveAddress});
}

bool TfrmTelvoSystem::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar has closed.
    if (event->type() == QEvent::Hide && qobject_cast<QCalendarWidget*>(watched) && !event->spontaneous())
        FClock->Write([this](TRegClass&) { WriteClock(PickedTime()); });
    return TUnitScreen::eventFilter(watched, event);
}

DateTime TfrmTelvoSystem::PickedTime() const
{
    return DateTime::FromQt(dtDate->date(), dtTime->time());
}

void TfrmTelvoSystem::WriteClock(DateTime time)
{
    Map()[reg::RealTimeClock].SetInteger(static_cast<std::int32_t>(DateTimeToUnitSeconds(time)));
}

void TfrmTelvoSystem::SetSlaveAddress()
{
    btnSetID->setEnabled(false);
    spinSlaveID->setEnabled(false);
    const bool changed = ChangeSlaveAddress(Unit(), spinSlaveID->value());
    spinSlaveID->setValue(Unit().SlaveAddress());
    btnSetID->setVisible(!changed);
    btnSetID->setEnabled(true);
    spinSlaveID->setEnabled(true);
}

void TfrmTelvoSystem::ShowCurrentUser()
{
    const bool secured = Map()[reg::PasswordsEnabled].AsBoolean();
    const QString name = Map()[reg::CurrentUsername].AsString();
    const int user = secured ? Unit().FindUser(name) : -1;
    lblAccessLevel->setText(secured ? AccessText(Map()[reg::CurrentAccessLevel].AsInteger()) : "Administrator");
    for (QWidget* detail : std::initializer_list<QWidget*>{lblLogins, chkSave, btnPassword})
        SetFieldVisible(detail, user >= 0);

    if (user >= 0) {
        ShowUserName(QString("%1, '%2'").arg(user).arg(name.isEmpty() ? BlankUserName : name), Qt::black);
        lblOnSince->setText(DateTimeText(TimeOf(Map()[reg::UserLastLogin(user)])));
        lblLogins->setText(Map()[reg::UserLoginCount(user)].AsString());
        chkSave->setChecked(LatestInteger(Map()[reg::UserSavePassword(LoggedInUser())]) != 0 &&
                            ReadUnitIniBool(Unit().Directory(), RememberedUsers, QString::number(user), false));
    } else if (!secured || name == SupportUserName) {
        ShowUserName(secured ? "Torvel Technical Support" : "Security Disabled", secured ? ReadableYellow : Qt::red);
        lblOnSince->setText(DateTimeText(Unit().OnlineSince()));
    } else {
        ShowUserName("<unknown>", Qt::red);
    }
}

void TfrmTelvoSystem::ShowUserName(const QString& text, const QColor& colour)
{
    lblCurrentUser->setText(text);
    SetTextColour(lblCurrentUser, colour);
}

int TfrmTelvoSystem::LoggedInUser() const
{
    // At a first logon the accounts had not been read yet, so the session has no number.
    const int user = Unit().FindUser(Map()[reg::CurrentUsername].AsString());
    return user >= 0 ? user : Unit().UserNumber();
}

void TfrmTelvoSystem::RememberPassword(bool remember)
{
    const int user = LoggedInUser();
    if (IsFilling() || user < 0 || !Allows(Access::StatusOnly))
        return;
    Map()[reg::UserSavePassword(user)].SetBoolean(remember);
    WriteUnitIniBool(Unit().Directory(), RememberedUsers, QString::number(user), remember);
}

} // namespace telvo::manager
