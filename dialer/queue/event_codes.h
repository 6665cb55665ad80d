#pragma once

#include "kits/siren/alarm_records.h"

#include <QString>

namespace telvo::dialer {

/// The events that this server writes. The units record theirs with the numbers in between.
enum class EventCode {
    OutOfCalls = 9,
    AckedByCallBack = 11,
    Acknowledged = 12,
    NoAckOnCall = 13,
    DialingUntilAck = 14,
    DialingInformOnly = 15,
    PhoneBusy = 16,
    NoAnswer = 17,
    VoiceAnswered = 18,
    ModemConnect = 19,
    FaxConnect = 20,
    EmailConnect = 21,
    NumericPagerConnect = 22,
    AlphaPagerConnect = 23,
    Delivered = 24,
    HangUp = 25,
    CallBackReceived = 26,
    CallBackTerminated = 28,
    NoDialTone = 33,
    Fault = 37
};

/// The description of the event's row.
QString EventDescription(EventCode code, const TAlarmInfo& alarm);

} // namespace telvo::dialer
