#include "manager/screens/unit_window/panels.h"

#include "manager/base/windows/controls.h"
#include "manager/link/registers/value_texts.h"
#include "manager/screens/frame/fields.h"
#include "platform/core/date_text.h"

#include <QListWidget>
#include <QProgressBar>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds BlinkInterval{750};
constexpr int OnlyClearedAlarms = 2;
constexpr int AlarmsPerRow = 32;
constexpr QSize AlarmLightSize{20, 17};

std::optional<LightColours> ColoursOf(AlarmState state)
{
    switch (state) {
    case AlarmState::Waiting:
        return lamp::Yellow;
    case AlarmState::NotConfigured:
        return LightColours{Qt::magenta, Qt::white};
    case AlarmState::Outstanding:
        return LightColours{Qt::darkMagenta, Qt::white};
    case AlarmState::Cleared:
        return lamp::Blue;
    case AlarmState::Alarm:
    case AlarmState::AlarmLow:
    case AlarmState::AlarmHigh:
        return lamp::Red;
    default:
        return std::nullopt;
    }
}

QString RunningText(const TRegClass& item)
{
    return item.AsBoolean() ? "Running" : "Stopped";
}

QString VoltsText(const TRegClass& item)
{
    return item.AsString() + " V";
}

QString ClockText(const TRegClass& item)
{
    return DateTimeText(TimeOf(item));
}

QString PlainText(const TRegClass& item)
{
    return item.AsString();
}

struct StatusField {
    int index;
    const char* name;
    const char* caption;
    QString (*text)(const TRegClass&);
};

constexpr StatusField StatusFields[] = {
    {reg::RealTimeClock, "lblTime", "Local Unit Time:", ClockText},
    {reg::LadderRunStopStatus, "lblLadder", "Ladder Program:", RunningText},
    {reg::CProgramRunStopStatus, "lblCProgram", "C Program:", RunningText},
    {reg::DataLogEnable, "lblHistview", "Histview:", RunningText},
    {reg::SlaveAddress, "lblSlaveID", "Slave ID:", PlainText},
    {reg::UnitIdNumber, "lblPhoneNum", "Phone Num:", PlainText},
    {reg::MainBatteryVoltage, "lblBattery", "Main Battery:", VoltsText},
    {reg::MainPowerSupplyVoltage, "lblPower", "Main Power:", VoltsText},
};

} // namespace

TLightStrip::TLightStrip()
    : lblAlarm(new TLight("lblAlarm", "Alarm")),
      lblFault(new TLight("lblFault", "Fault")),
      lblDialout(new TLight("lblDialout", "PC Dialout")),
      lblError(new TLight("lblError", "Error")),
      lblUpdating(new TLight("lblUpdating", "Updating")),
      timerAlarmLight(BlinkInterval, [this] { lblAlarm->SwapColours(); }),
      timerErrorLight(BlinkInterval, [this] { lblError->Light(lamp::Off); })
{
    FillWith(*this, Qt::black);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    for (TLight* light : {lblAlarm, lblFault, lblDialout, lblError, lblUpdating}) {
        light->setMinimumWidth(fontMetrics().horizontalAdvance(lblDialout->text()) + 12);
        row->addWidget(light);
    }
    row->addStretch();
}

void TLightStrip::ShowAlarms(int alarmsExist)
{
    const bool blinks = alarmsExist != 0 && alarmsExist != OnlyClearedAlarms;
    if (blinks && timerAlarmLight.IsActive())
        return;
    timerAlarmLight.SetActive(blinks);
    if (alarmsExist == 0)
        lblAlarm->Light(lamp::Off);
    else
        lblAlarm->Light(lamp::Yellow, blinks ? "Alarms Exist" : "Cleared Alarms Exist");
}

void TLightStrip::ShowFault(bool fault)
{
    lblFault->Light(fault ? lamp::Yellow : lamp::Off, fault ? "A Hardware Fault Exists" : "");
}

void TLightStrip::ShowDialout(bool wantedByUnit, bool serverInUse)
{
    lblDialout->setVisible(wantedByUnit || serverInUse);
    if (!wantedByUnit)
        lblDialout->Light(lamp::Off);
    else if (serverInUse)
        lblDialout->Light(lamp::Blue, "This unit is setup for PC Alarm Dialout.");
    else
        lblDialout->Light({Qt::red, Qt::white}, "Unit is set for PC Alarm Dialout, but PC Alarm Dialout is DISABLED");
}

void TLightStrip::FlashError()
{
    lblError->Light(lamp::Red, "A Communications Error Occured.");
    timerErrorLight.StartOnce(BlinkInterval);
}

void TLightStrip::ShowUpdating(bool updating)
{
    if (updating)
        lblUpdating->Light({Qt::darkGreen, Qt::yellow}, "Changes to register values are being sent to the unit.");
    else
        lblUpdating->Light(lamp::Off);
}

TAlarmPanel::TAlarmPanel(const TTelvoMap& map) : FMap(map)
{
    setObjectName("pnlAlarms");
    FillWith(*this, Qt::black);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 0, 6, 4);
    grid->setSpacing(0);
    for (const int alarm : reg::Alarms.Elements()) {
        auto* light = FLights[alarm] = new TLight(QString("lblAlarm%1").arg(alarm), QString::number(alarm));
        light->setFrameStyle(QFrame::NoFrame);
        light->setFixedSize(AlarmLightSize.expandedTo(light->fontMetrics().size(0, "00")));
        grid->addWidget(light, alarm / AlarmsPerRow, alarm % AlarmsPerRow);
        connect(light, &TLight::Clicked, this, [this, light, alarm] {
            if (light->IsLit())
                emit AlarmClicked(alarm);
        });
    }
}

void TAlarmPanel::SetAlarmLabel(int alarm, bool visible)
{
    if (!reg::Alarms.HasElement(alarm))
        return;
    const int state = FMap[reg::AlarmState(alarm)].AsInteger();
    const QString hint = "'" + FMap[reg::AlarmName(alarm)].AsString() + "': " + AlarmStateTexts().value(state);
    if (!visible)
        FLights[alarm]->Light(lamp::Off);
    else if (const std::optional<LightColours> colours = ColoursOf(static_cast<AlarmState>(state)))
        FLights[alarm]->Light(*colours, hint);
    else
        FLights[alarm]->Light({Qt::black, Qt::darkGreen});
}

TStatusPanel::TStatusPanel()
{
    setObjectName("pnlStatus");
    auto* row = new QHBoxLayout(this);
    const std::array columns{new QFormLayout, new QFormLayout};
    for (QFormLayout* column : columns)
        row->addLayout(column, 1);
    for (const StatusField& field : StatusFields) {
        QFormLayout* column = columns[FValues.size() * columns.size() / std::size(StatusFields)];
        column->addRow(field.caption, FValues[field.index] = ValueLabel(field.name));
    }
}

void TStatusPanel::ShowRegister(const TRegClass& item)
{
    const auto* field = std::ranges::find(StatusFields, item.Index(), &StatusField::index);
    if (field != std::end(StatusFields))
        FValues.at(field->index)->setText(field->text(item));
}

TPendingPanel::TPendingPanel() : lstPending(Named<QListWidget>("lstPending"))
{
    setObjectName("pnlPending");
    lstPending->setUniformItemSizes(true);
    lstPending->setFixedHeight(5 * fontMetrics().lineSpacing());
    setLayout(FormOf({{"Updates Pending:", lstPending}}));
}

void TPendingPanel::Add(const TRegClass& item)
{
    if (!Contains(item.Index()))
        FItems[item.Index()] = new QListWidgetItem(item.Name(), lstPending);
}

void TPendingPanel::Remove(int index)
{
    if (const auto node = FItems.extract(index))
        delete node.mapped();
}

void TPendingPanel::Clear()
{
    FItems.clear();
    lstPending->clear();
}

TVerificationPanel::TVerificationPanel()
    : prgVerification(Named<QProgressBar>("prgVerification")), lblVerified(ValueLabel("lblVerified"))
{
    setObjectName("pnlVerification");
    prgVerification->setTextVisible(false);
    setLayout(FormOf({{"Register Verification:", SideBySide({prgVerification, lblVerified})}}));
}

void TVerificationPanel::Begin(int total)
{
    prgVerification->setMaximum(total);
    ShowRemaining(total);
}

bool TVerificationPanel::ShowRemaining(int remaining)
{
    const int total = prgVerification->maximum();
    const int position = total - remaining;
    prgVerification->setValue(position);
    lblVerified->setText(QString("%1 of %2").arg(position + 1).arg(total));
    return position + 1 >= total;
}

} // namespace telvo::manager
