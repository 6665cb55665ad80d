#include "dialer/windows/que_page.h"

#include "dialer/windows/named.h"
#include "kits/siren/alarm_texts.h"
#include "platform/core/date_text.h"
#include "platform/ui/refused_keys.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace telvo::dialer {
namespace {

constexpr int HighestAlarmId = 32676;
constexpr int HighestDestination = 63;

struct FlagButton {
    const char* caption;
    AlarmFlags flags;
    bool on;
};
constexpr FlagButton FlagButtons[] = {{"Delete", DeleteFlag, true},
                                      {"Ack", AckFlag, true},
                                      {"Cancel", CancelFlag, true},
                                      {"Clear", DeleteFlag | AckFlag | CancelFlag, false}};

QString Number(qint64 value)
{
    return QString::number(value);
}

QString TimeText(DateTime time)
{
    return time.IsZero() ? QString() : DateTimeText(time);
}

QHBoxLayout* Selector(const QString& caption, QSpinBox* field, int highest, QCheckBox* autoSelect)
{
    field->setRange(0, highest);
    SayWhyKeysAreRefused(*field);
    autoSelect->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(field);
    row->addWidget(autoSelect);
    row->addStretch();
    return row;
}

} // namespace

TQuePage::TQuePage(TAlarms& engine)
    : FEngine(engine),
      FCounts(new TFieldList({"Total", "SelfAcked", "Acked"}, 3)),
      FCurrent(new TFieldList({"Current Id"})),
      FAlarm(new TFieldList({"Staus", "Flags", "FirstQued", "Delivered", "AlmUAF#", "AlmName", "Condidtion", "IOValue",
                             "CustMsg", "UnitName", "UnitPN", "UnitId", "VcReps", "MaxCalls", "ANPgSp", "AckCode",
                             "RecitePN", "ReciteCM", "ReciteCC"},
                            3)),
      FDestination(new TFieldList({"CurrentDest", "Id", "Status", "OldStatus", "LastCall", "TrysLeft", "Name",
                                   "DialType", "DestNum", "CallMode", "IntCallDly", "CallZones"},
                                  3)),
      grpAlarms(Named<QGroupBox>("grpAlarms", "Alarms")),
      grpSelectedAlarm(Named<QGroupBox>("grpSelectedAlarm", "Selected Alarm")),
      udAlarmId(Named<QSpinBox>("udAlarmId")),
      chkAutoAlarm(Named<QCheckBox>("chkAutoAlarm", "AutoSelect")),
      udDest(Named<QSpinBox>("udDest")),
      chkAutoDest(Named<QCheckBox>("chkAutoDest", "AutoSelect"))
{
    auto* page = new QVBoxLayout(this);
    page->addWidget(FCounts);
    page->addWidget(grpAlarms);
    page->addStretch(1);
    auto* alarms = new QVBoxLayout(grpAlarms);
    alarms->addWidget(FCurrent);
    alarms->addLayout(CreateAlarmControls());
    alarms->addWidget(grpSelectedAlarm);
    auto* selected = new QVBoxLayout(grpSelectedAlarm);
    selected->addWidget(FAlarm);
    selected->addLayout(Selector("Destination", udDest, HighestDestination, chkAutoDest));
    selected->addWidget(FDestination);

    connect(chkAutoAlarm, &QCheckBox::toggled, chkAutoDest, &QCheckBox::setChecked);
    connect(udAlarmId, &QSpinBox::valueChanged, this, [this] { chkAutoAlarm->setChecked(false); });
}

QHBoxLayout* TQuePage::CreateAlarmControls()
{
    QHBoxLayout* row = Selector("Alarm", udAlarmId, HighestAlarmId, chkAutoAlarm);
    for (const FlagButton& flag : FlagButtons) {
        auto* button = Named<QPushButton>(QString("btn") + flag.caption, flag.caption);
        connect(button, &QPushButton::clicked, this, [this, flag] {
            if (FEngine.Que().FindAlarm(udAlarmId->value()))
                FEngine.SetAlarmFlags(udAlarmId->value(), flag.flags, flag.on);
            Update();
        });
        row->addWidget(button);
    }
    return row;
}

void TQuePage::Update()
{
    TQue& que = FEngine.Que();
    FCounts->Show({Number(que.Count()), Number(que.SelfAckedCount()), Number(que.AckedCount())});
    grpAlarms->setVisible(que.Count() > 0);
    const TQueEntry* served = que.CallBack() ? que.CallBack() : que.Current();
    FCurrent->Show({served ? Number(served->id) : QString()});

    const TQueEntry* selected = chkAutoAlarm->isChecked() ? served : que.FindAlarm(udAlarmId->value());
    grpSelectedAlarm->setVisible(selected != nullptr);
    if (!selected)
        return;
    if (chkAutoAlarm->isChecked()) {
        const QSignalBlocker following(udAlarmId);
        udAlarmId->setValue(selected->id);
    }
    ShowAlarm(*selected);
    ShowDestination(selected->alarm);
}

void TQuePage::ShowAlarm(const TQueEntry& entry)
{
    const TAlarmInfo& alarm = entry.alarm;
    FAlarm->Show({AlarmStatusToStr(entry.status), AlarmFlagsToStr(entry.flags), TimeText(entry.queuedAt),
                  TimeText(entry.finishedAt), Number(alarm.alarmUafNum), alarm.alarmName,
                  AlarmConditionToStr(alarm.alarmCondition), alarm.ioValue, Number(alarm.custMsgNum), alarm.unitName,
                  alarm.unitPN, Number(alarm.unitId), Number(alarm.voiceReps), Number(alarm.maxCalls),
                  Number(alarm.alphaNumPgSp), QString(alarm.ackCode.size(), '*'), BoolToStr(alarm.recitePN),
                  BoolToStr(alarm.reciteCM), BoolToStr(alarm.reciteCC)});
}

void TQuePage::ShowDestination(const TAlarmInfo& alarm)
{
    const int last = static_cast<int>(alarm.dest.size()) - 1;
    if (udDest->value() > last)
        udDest->setValue(0);
    udDest->setMaximum(last);
    if (chkAutoDest->isChecked())
        udDest->setValue(static_cast<int>(alarm.current));

    const Destination& to = alarm.dest.at(udDest->value());
    const bool active = FEngine.Units().Zones().MayCall(alarm.unitId, to.zones);
    FDestination->Show({Number(alarm.current), Number(to.id), AlarmStatusToStr(to.status),
                        AlarmStatusToStr(to.savedStatus), TimeText(to.lastCall), Number(to.triesLeft), to.name,
                        DialTypeToStr(to.dialType), to.number, CallModeToStr(to.callMode), Number(to.interCallDelay),
                        ZonesToStr(to.zones) + (active ? " Active" : " Not Active")});
}

} // namespace telvo::dialer
