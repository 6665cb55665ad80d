#include "manager/services/alarms/windows/alarm_panel.h"

#include "manager/base/windows/controls.h"

#include <QGridLayout>
#include <QPushButton>

namespace telvo::manager {

namespace {

struct Colours {
    QColor back;
    QColor text;
};

const Colours Alarming{Qt::red, Qt::yellow};

Colours ColoursOf(AlarmState state)
{
    switch (state) {
    case AlarmState::Waiting:
        return {Qt::yellow, Qt::red};
    case AlarmState::NotConfigured:
        return {Qt::magenta, Qt::white};
    case AlarmState::Outstanding:
        return {Qt::darkMagenta, Qt::white};
    case AlarmState::Cleared:
        return {Qt::blue, Qt::white};
    default:
        return IsActive(state) ? Alarming : Colours{Qt::black, Qt::green};
    }
}

void Paint(QWidget& widget, const Colours& colours)
{
    QPalette palette;
    palette.setColor(QPalette::Window, colours.back);
    palette.setColor(QPalette::WindowText, colours.text);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void SetBold(QWidget& widget, bool bold)
{
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

} // namespace

TfrmAlarmView::TfrmAlarmView(TCurrentAlarms& alarms)
    : lblUnit(ValueLabel("lblUnit")),
      lblAlarm(ValueLabel("lblAlarm")),
      lblState(ValueLabel("lblState")),
      lblStatus(ValueLabel("lblStatus")),
      // Outside the click, for the panel may go while the unit answers.
      btnAck(Button("btnAck", "ACK", [this, &alarms] {
          btnAck->hide();
          QMetaObject::invokeMethod(
              &alarms, [&alarms, unit = FUnit, number = FNumber] { alarms.Acknowledge(unit, number); },
              Qt::QueuedConnection);
      }))
{
    setWindowTitle("Alarm View");
    SetBold(*lblUnit, true);
    QSizePolicy policy = btnAck->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    btnAck->setSizePolicy(policy);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUnit, 0, 0);
    grid->addWidget(lblAlarm, 1, 0);
    grid->addWidget(lblState, 0, 1);
    grid->addWidget(lblStatus, 1, 1);
    grid->addWidget(btnAck, 0, 2, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 18);
}

void TfrmAlarmView::ShowAlarm(const CurrentAlarm& alarm)
{
    FUnit = alarm.unit;
    FNumber = alarm.number;
    lblUnit->setText(alarm.unitName);
    lblAlarm->setText(alarm.label);
    lblState->setText(AlarmStateTexts().value(static_cast<int>(alarm.state), "<error>"));
    lblStatus->setText(AlarmStatusTexts().value(alarm.status, "<error>"));
    Paint(*this, ColoursOf(alarm.state));
    Paint(*lblStatus, alarm.status != 0 ? Alarming : ColoursOf(alarm.state));
    SetBold(*lblStatus, alarm.status != 0);
    btnAck->setVisible(IsActive(alarm.state) && !alarm.acknowledging);
}

} // namespace telvo::manager
