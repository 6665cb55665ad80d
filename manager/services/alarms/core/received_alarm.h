#pragma once

#include "manager/link/registers/unit_entry.h"
#include "manager/services/alarms/core/alarm_settings.h"
#include "platform/core/date_time.h"
#include "platform/core/result.h"

namespace telvo::manager {

enum class DetectionType { Other, Alarm, Low, High };

/// An alarm that a unit's event log or call has told of.
struct TAlarmHistoryData {
    /// -1 for a caller that is not in the unit table, which has no alarm number either.
    int unitNumber = -1;
    DetectionType alarmType = DetectionType::Other;
    int alarmNumber = -1;
    DateTime time;
    QString unitName;
    QString unitId;
    QString description;

    QString alarmUaf = "error";
    QString alarmName = "error";
    QString sourceUaf = "error";
    QString sourceName = "error";
    QString currentValue = "error";
    QString limitExceeded = "error";
};

/// Gives the record its type by the event's code, and for a real alarm what the unit knows of it. While the log file
/// is on it reads the source's value, pumping messages. `unit` may be null.
void DescribeAlarm(TAlarmHistoryData& alarm, const POnlineUnit& unit, int eventCode, const AlarmSettings& settings);

QString FormatAlarmLogLine(const TAlarmHistoryData& alarm, const AlarmLogFormat& format);
QString SampleAlarmLogLine(const AlarmLogFormat& format);
/// Makes the file and its folders when they are missing.
Result<> AppendAlarmLogLine(const QString& file, const QString& line);

} // namespace telvo::manager
