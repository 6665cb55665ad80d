#include "tests/rig/unit/model/alarms.h"

namespace telvo::rig {

void TAlarms::SetCondition(int alarm, AlarmStatus status)
{
    if (status == StatusOf(alarm))
        return;
    const auto become = [&](AlarmState state, EventCode event) {
        Set(alarm, state, status);
        FEvents.Append(event, alarm);
    };
    switch (status) {
    case AlarmStatus::Okay:
        return become(AwaitsAcknowledgment(alarm) ? AlarmState::Outstanding : AlarmState::None,
                      EventCode::AlarmCleared);
    case AlarmStatus::NotOkay:
        return become(AlarmState::Alarm, EventCode::AlarmDetected);
    case AlarmStatus::Low:
        return become(AlarmState::Low, EventCode::AlarmLow);
    case AlarmStatus::High:
        return become(AlarmState::High, EventCode::AlarmHigh);
    }
}

void TAlarms::Acknowledge(int alarm)
{
    if (!AwaitsAcknowledgment(alarm))
        return;
    const AlarmStatus status = StatusOf(alarm);
    Set(alarm, status == AlarmStatus::Okay ? AlarmState::None : AlarmState::Cleared, status);
    FEvents.Append(EventCode::Acknowledged, alarm);
}

void TAlarms::Set(int alarm, AlarmState state, AlarmStatus status)
{
    FMemory.SetByte(at::Alarm(alarm).state, static_cast<int>(state));
    FMemory.SetByte(at::Alarm(alarm).status, static_cast<int>(status));
    const int address = at::AlarmBitmap + alarm / 16 * 2;
    const int bit = 1 << alarm % 16;
    FMemory.SetWord(address, state == AlarmState::None ? FMemory.Word(address) & ~bit : FMemory.Word(address) | bit);
    Summarise();
}

void TAlarms::Summarise()
{
    FMemory.SetByte(at::AlarmsExist, FMemory.Long(at::AlarmBitmap) != 0 || FMemory.Long(at::AlarmBitmap + 4) != 0);
}

void TAlarms::Tick()
{
    for (int alarm = 0; FMonitoring && alarm < AlarmCount; ++alarm)
        SetCondition(alarm, Evaluate(at::Alarm(alarm)));
}

AlarmState TAlarms::StateOf(int alarm) const
{
    return static_cast<AlarmState>(FMemory.Byte(at::Alarm(alarm).state));
}

AlarmStatus TAlarms::StatusOf(int alarm) const
{
    return static_cast<AlarmStatus>(FMemory.Byte(at::Alarm(alarm).status));
}

bool TAlarms::AwaitsAcknowledgment(int alarm) const
{
    return StateOf(alarm) == AlarmState::Outstanding || StateOf(alarm) >= AlarmState::Alarm;
}

AlarmStatus TAlarms::Evaluate(const at::Alarm& where) const
{
    enum Type { NormallyOpen, NormallyClosed, Limit };
    if (FMemory.Byte(where.enable) == 0 || FMemory.Long(where.source) == 0)
        return AlarmStatus::Okay;
    const float value = FMemory.ValueOf(FMemory.Long(where.source));
    const int type = FMemory.Byte(where.type);
    if (type != Limit)
        return (value == 0) == (type == NormallyOpen) ? AlarmStatus::Okay : AlarmStatus::NotOkay;
    if (value > FMemory.Float(where.highLimit))
        return AlarmStatus::High;
    return value < FMemory.Float(where.lowLimit) ? AlarmStatus::Low : AlarmStatus::Okay;
}

} // namespace telvo::rig
