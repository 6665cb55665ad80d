#pragma once

#include "kits/siren/alarm_records.h"

#include <QString>
#include <QStringList>

namespace telvo::dialer {

/// The digits of an alarm's id that people hear, read and key in.
inline constexpr int IdDigits = 4;

/// The lines of a fax, e-mail or page. They never hold the acknowledgement code.
QStringList GetAlarmBody(const TQueEntry& entry);

/// The keys in what a voice modem reports: DLE and the key when it is pressed, DLE and "~" when it is released.
QString DLEStrToStr(const QString& reports);

/// The `digits` lowest decimal digits; as text they are filled up with zeros.
int GetLsbDigitsInt(int value, int digits);
QString GetLsbDigitsStr(int value, int digits);

// A value without a name is given as its number.
QString AlarmStatusToStr(AlarmStatus status);
QString PortStatusToStr(PortState state);
QString AlarmConditionToStr(AlarmCondition condition);
QString CallModeToStr(CallMode mode);
QString DialTypeToStr(DialType type);
/// 1 is Sunday.
QString DayToStr(int day);
/// "[Delete,Ack]"
QString AlarmFlagsToStr(AlarmFlags flags);
/// "[1,3]"
QString ZonesToStr(ZoneSet zones);
QString BoolToStr(bool value);

} // namespace telvo::dialer
