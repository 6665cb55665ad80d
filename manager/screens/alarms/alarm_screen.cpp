#include "manager/screens/alarms/alarm_screen.h"

#include "manager/base/windows/controls.h"
#include "manager/link/registers/dialing_records.h"
#include "manager/link/registers/point_texts.h"
#include "manager/link/registers/value_texts.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/frame/pager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds StatePeriod{1};
/// Plus the alarm's number.
constexpr int AcknowledgeCommand = 192;
constexpr int NoPhrase = 255;

QColor StateColour(int state)
{
    static const QList<QColor> colours{Qt::darkGreen, ReadableYellow, Qt::magenta, Qt::darkMagenta,
                                       Qt::blue,      Qt::red,        Qt::red,     Qt::red};
    return colours.value(state, Qt::black);
}

QString QuotedOr(const TRegClass& item, const QString& otherwise)
{
    return item.AsString().isEmpty() ? otherwise : "'" + item.AsString() + "'";
}

QString DestinationLine(const TTelvoMap& map, int destination)
{
    const bool disabled = CallMode(map[reg::DestinationMode(destination)].AsInteger()) == CallMode::Disabled;
    const int type = map[reg::DestinationType(destination)].AsInteger();
    return QString::number(destination) + (disabled ? " (DISABLED) " : "") +
           (type < DialTypeTexts().size() ? " " + DialTypeTexts()[type] : QString(", unknown-%1").arg(type)) + ": " +
           QuotedOr(map[reg::DestinationName(destination)], "(unnamed)") + " at " +
           QuotedOr(map[reg::DestinationLocation(destination)], "(undefined)");
}

QWidget* PageOf(QLayout* layout)
{
    auto* page = new QWidget;
    page->setLayout(layout);
    return page;
}

} // namespace

TfrmTelvoAlarm::TfrmTelvoAlarm(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoAlarm", "Alarm"),
      lblNum(ValueLabel("lblNum")),
      lblUAF(ValueLabel("lblUAF")),
      lblState(ValueLabel("lblState")),
      lblSourceCaption(ValueLabel("lblSourceCaption")),
      lblDescription(ValueLabel("lblDescription")),
      lblValueCaption(ValueLabel("lblValueCaption")),
      lblValue(ValueLabel("lblValue")),
      lblUnits(ValueLabel("lblUnits")),
      lblInvalidLimit(WarningLabel("lblInvalidLimit", "Invalid Limit")),
      btnAck(Command("btnAck", "Acknowledge", Access::Operator, [this] { Acknowledge(); })),
      cboType(ComboBox("cboType", AlarmTypeTexts())),
      txtHigh(Named<QLineEdit>("txtHigh")),
      txtLow(Named<QLineEdit>("txtLow")),
      chkVoice(CheckBox("chkVoice", "Use Custom Voice Message:")),
      txtVoice(SpinBox("txtVoice", 0, reg::Voices.count - 1)),
      lstDestinations(Named<QListWidget>("lstDestinations")),
      FValue(*this, [this](std::optional<std::int32_t> code) { ShowValue(code ? Map().FindUaf(*code) : nullptr); })
{
    QLineEdit* txtName = EditBox("txtName", 24);
    QCheckBox* chkEnable = CheckBox("chkEnable");
    Bind(txtName, reg::AlarmName);
    Bind(chkEnable, reg::AlarmEnable);

    auto* column = new QVBoxLayout(this);
    column->addLayout(FormOf({{"Alarm Number:", Packed({lblNum, new QLabel("    UAF:"), lblUAF})},
                              {"&Name:", txtName},
                              {"Alarm Enabled:", chkEnable}}));
    auto* tabs = Named<QTabWidget>("pgAlarm");
    tabs->addTab(BuildStatusPage(), "Alarm Status");
    tabs->addTab(BuildSetupPage(), "Alarm Setup");
    tabs->addTab(BuildNotificationPage(), "Notification");
    column->addWidget(tabs);
    auto* pager = new TPager(*this, "Alarm", reg::Alarms.count);
    column->addLayout(ButtonRow({pager}));
    pager->CatchKeys({lstDestinations, cboType});

    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        CommitEdits();
        ShowDestinations();
    });
    ShowDestinations();
}

QWidget* TfrmTelvoAlarm::BuildStatusPage()
{
    QLabel* lblStatus = ValueLabel("lblStatus");
    const auto showStatus = [lblStatus](const TRegClass& item) {
        lblStatus->setText(AlarmStatusTexts().value(item.AsInteger(), "<error>"));
        SetTextColour(lblStatus, item.AsBoolean() ? Qt::red : Qt::black);
    };
    Watch(reg::AlarmState, [this](const TRegClass& item) { ShowState(item.AsInteger()); }).PolledEvery(StatePeriod);
    Watch(reg::AlarmStatus, showStatus).PolledEvery(StatePeriod);

    QFont bold = font();
    bold.setBold(true);
    lblState->setFont(bold);
    QFormLayout* form = FormOf({{"State:", lblState}, {"Status:", lblStatus}});
    form->addRow(lblSourceCaption, lblDescription);
    form->addRow(lblValueCaption, lblValue);
    form->addRow(Packed({btnAck}));
    return PageOf(form);
}

QWidget* TfrmTelvoAlarm::BuildSetupPage()
{
    auto* source =
        new TPointField(*this, "UAF", reg::AlarmSourceUaf, {.invalidText = "Invalid UAF", .unknownText = "-none-"});
    connect(source, &TPointField::PointChanged, this, &TfrmTelvoAlarm::ShowSource);
    connect(source, &TPointField::Abandoned, this, [this] { FValue.Follow(nullptr, 0); });
    Bind(cboType, reg::AlarmType).Then([this] { ShowLimits(); });
    BindLimits(*this, {txtLow, reg::AlarmLowLimit}, {txtHigh, reg::AlarmHighLimit}, lblInvalidLimit);

    return PageOf(FormOf({{"&Source UAF:", source},
                          {"&Type:", cboType},
                          {"&High Limit:", txtHigh},
                          {"&Low Limit:", txtLow},
                          {" ", Packed({lblUnits, lblInvalidLimit})},
                          {"Recognition Time:", BuildDuration("Recog", reg::AlarmRecogTime)},
                          {"Reset Time:", BuildDuration("Reset", reg::AlarmResetTime)}}));
}

QWidget* TfrmTelvoAlarm::BuildDuration(const QString& name, reg::Family seconds)
{
    QSpinBox* minutesBox = SpinBox("txt" + name + "Min", 0, 1000);
    QSpinBox* secondsBox = SpinBox("txt" + name + "Sec", 0, 100);
    const auto show = [=](const TRegClass& item) {
        SetSpinValue(minutesBox, item.AsInteger() / 60);
        SetSpinValue(secondsBox, item.AsInteger() % 60);
    };
    const auto write = [=](TRegClass& item) { item.SetInteger(minutesBox->value() * 60 + secondsBox->value()); };
    Watch(seconds, show).EditedBy(minutesBox, write).EditedBy(secondsBox, write);
    return Packed({minutesBox, new QLabel("minutes"), secondsBox, new QLabel("seconds")});
}

QWidget* TfrmTelvoAlarm::BuildNotificationPage()
{
    for ([[maybe_unused]] const int destination : reg::Destinations.Elements())
        (new QListWidgetItem(lstDestinations))->setCheckState(Qt::Unchecked);
    FCallList = &Watch(reg::AlarmCallList, [this](const TRegClass& item) {
        const CallList list = UnpackCallList(item.ConfigBytes());
        for (const int destination : reg::Destinations.Elements())
            lstDestinations->item(destination)->setCheckState(list[destination] ? Qt::Checked : Qt::Unchecked);
    });
    connect(lstDestinations, &QListWidget::itemChanged, this, &TfrmTelvoAlarm::WriteCallList);

    QWidget* buttons =
        Packed({Command("btnCheckAll", "Check All", Access::Programming, [this] { CheckAll(true); }),
                Command("btnUncheckAll", "Un-Check All", Access::Programming, [this] { CheckAll(false); })});
    auto* column = new QVBoxLayout;
    QWidget* page = PageOf(column);
    column->addWidget(lstDestinations);
    column->addWidget(buttons);
    column->addWidget(BuildVoice());
    buttons->setVisible(Allows(Access::Programming));
    return page;
}

QWidget* TfrmTelvoAlarm::BuildVoice()
{
    const auto enableNumber = [this] { txtVoice->setEnabled(Allows(Access::Programming) && chkVoice->isChecked()); };
    const auto writeNumber = [this](TRegClass& item) {
        item.SetInteger(chkVoice->isChecked() ? txtVoice->value() : NoPhrase);
    };
    Bind(chkVoice, reg::AlarmVoiceYesNo).Then(enableNumber);
    Watch(reg::AlarmVoiceTypeNum, [this](const TRegClass& item) { ShowPhrase(LatestInteger(item)); })
        .EditedBy(chkVoice, writeNumber)
        .EditedBy(txtVoice, writeNumber)
        .Then(enableNumber);
    return Packed({chkVoice, txtVoice});
}

void TfrmTelvoAlarm::ShowAll()
{
    lblNum->setNum(Record());
    lblUAF->setText(QString("A,%1").arg(Record()));
    TUnitScreen::ShowAll();
}

void TfrmTelvoAlarm::ShowState(int state)
{
    using enum AlarmState;
    lblState->setText(AlarmStateTexts().value(state, "Unknown"));
    SetTextColour(lblState, StateColour(state));
    const bool awaitsOperator = QList{Outstanding, Alarm, AlarmLow, AlarmHigh}.contains(AlarmState(state));
    btnAck->setVisible(awaitsOperator && Allows(Access::Operator));
}

void TfrmTelvoAlarm::ShowSource(const TUAF* point, std::int32_t code)
{
    lblSourceCaption->setText(point ? point->UafText + ":" : "Source Data Point:");
    lblDescription->setText(point ? Map().UafRecordDescription(point) : "Not Defined");
    lblValueCaption->setText(point ? point->UafText + " Value:" : QString());
    lblValue->setVisible(point);
    FValue.Follow(point, code);
}

void TfrmTelvoAlarm::ShowValue(const TUAF* point)
{
    const std::optional<int> ioPoint = reg::PointValues.ElementOf(point ? point->ValueRegister : reg::None);
    lblValue->setText(point ? UafValueText(Map(), point->UafCode) : "Unknown");
    lblUnits->setText(ioPoint ? "(" + IOPointUnitsText(Map(), *ioPoint) + ")" : QString());
}

void TfrmTelvoAlarm::ShowLimits()
{
    const bool hasLimits = AlarmType(cboType->currentIndex()) == AlarmType::Limit;
    SetFieldVisible(txtHigh, hasLimits);
    SetFieldVisible(txtLow, hasLimits);
    lblUnits->setVisible(hasLimits);
    if (!hasLimits)
        lblInvalidLimit->hide();
}

void TfrmTelvoAlarm::ShowPhrase(int phrase)
{
    const TRegClass& count = Map()[reg::NumberOfPhrases];
    TRegClass& wanted = Map()[reg::AlarmVoiceYesNo(Record())];
    TRegClass& number = Map()[reg::AlarmVoiceTypeNum(Record())];
    // Values that only the cache has given are no ground for changing the unit.
    const bool known = !count.LastRead().IsZero() && !wanted.LastRead().IsZero() && !number.LastRead().IsZero();
    if (phrase != NoPhrase && (phrase < count.AsInteger() || !known))
        return SetSpinValue(txtVoice, phrase);

    txtVoice->setValue(0);
    chkVoice->setChecked(false);
    if (known && LatestInteger(wanted) != 0 && Allows(Access::Programming)) {
        wanted.SetBoolean(false);
        if (phrase != NoPhrase)
            number.SetInteger(NoPhrase);
    }
}

void TfrmTelvoAlarm::ShowDestinations()
{
    const TFilling filling(*this);
    for (const int destination : reg::Destinations.Elements())
        lstDestinations->item(destination)->setText(DestinationLine(Map(), destination));
}

void TfrmTelvoAlarm::WriteCallList()
{
    if (IsFilling())
        return;
    if (!FCallList->IsEditable())
        return FCallList->Show();
    CallList list;
    for (const int destination : reg::Destinations.Elements())
        list[destination] = lstDestinations->item(destination)->checkState() == Qt::Checked;
    FCallList->Write([&](TRegClass& item) { item.SetBytes(PackCallList(list)); });
}

void TfrmTelvoAlarm::CheckAll(bool checked)
{
    FCallList->Write([=](TRegClass& item) { item.SetBytes(PackCallList(checked ? ~CallList() : CallList())); });
    FCallList->Show();
}

void TfrmTelvoAlarm::Acknowledge()
{
    Map()[reg::RunDiagnostic].SetInteger(AcknowledgeCommand + Record());
    Unit().WaitForWrite(reg::RunDiagnostic);
}

} // namespace telvo::manager
