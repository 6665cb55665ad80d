#include "kits/siren/alarm_texts.h"

#include "platform/core/date_text.h"

#include <initializer_list>

namespace telvo::dialer {
namespace {

using Names = std::initializer_list<const char*>;

QString NameOf(int value, Names names)
{
    const char* name = value >= 0 && value < std::ssize(names) ? std::data(names)[value] : nullptr;
    return name ? QString(name) : QString::number(value);
}

/// The names begin with that of the bit worth 2.
QString NamesOfBits(unsigned bits, Names names)
{
    QStringList set;
    for (const char* name : names) {
        bits >>= 1;
        if (bits & 1)
            set += name;
    }
    return '[' + set.join(',') + ']';
}

} // namespace

QStringList GetAlarmBody(const TQueEntry& entry)
{
    const TAlarmInfo& alarm = entry.alarm;
    return {"Unit: " + alarm.unitName,
            "Alarm " + QString::number(alarm.alarmUafNum) + ": " + alarm.alarmName,
            "Condition: " + NameOf(alarm.alarmCondition, {"None", "In alarm", "Too low", "Too high"}),
            "Value: " + alarm.ioValue,
            "Time: " + DateTimeText(entry.queuedAt),
            "Alarm ID: " + GetLsbDigitsStr(entry.id, IdDigits)};
}

QString DLEStrToStr(const QString& reports)
{
    constexpr QChar Dle = u'\x10';
    const QString keypad = "0123456789*#ABCD";
    QString keys;
    for (qsizetype at = 1; at < reports.size(); ++at) {
        if (reports[at - 1] == Dle && keypad.contains(reports[at]))
            keys += reports[at];
    }
    return keys;
}

int GetLsbDigitsInt(int value, int digits)
{
    return GetLsbDigitsStr(value, digits).toInt();
}

QString GetLsbDigitsStr(int value, int digits)
{
    return QString::number(value).remove('-').rightJustified(digits, '0').right(digits);
}

QString AlarmStatusToStr(AlarmStatus status)
{
    return NameOf(status,
                  {"None", "Qued", "Dialing", "VoiceCall", "Faxing", "Emailing", "AlphaNumPging", "NumPging", "Traping",
                   "Answering", "VoiceAnswered", "Acked", "NotAcked", "SelfAcked", "Delivered", "NotDelivered"});
}

QString PortStatusToStr(PortState state)
{
    return NameOf(state, {"Idle", "InitModem", "Init", "Hangup", "Cancel", "Abort", "Dialing", "VoiceConnected", "Fax",
                          "Email", "PagerConnected", "NumPage", nullptr, "Answer", "Answered"});
}

QString AlarmConditionToStr(AlarmCondition condition)
{
    return NameOf(condition, {"None", "InAlarm", "TooLow", "TooHigh"});
}

QString CallModeToStr(CallMode mode)
{
    return NameOf(mode, {"None", "Ack", "Inform"});
}

QString DialTypeToStr(DialType type)
{
    return NameOf(type, {"None", "Voice", "Fax", "Email", "AlphaNumPg", "NumPg", "Trap"});
}

QString DayToStr(int day)
{
    return NameOf(day, {nullptr, "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
}

QString AlarmFlagsToStr(AlarmFlags flags)
{
    return NamesOfBits(flags, {"Delete", "Ack", "Cancel"});
}

QString ZonesToStr(ZoneSet zones)
{
    return NamesOfBits(zones, {"1", "2", "3", "4"});
}

QString BoolToStr(bool value)
{
    return value ? "True" : "False";
}

} // namespace telvo::dialer
