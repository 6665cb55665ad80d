#include "manager/services/alarms/core/received_alarm.h"

#include "manager/link/registers/point_texts.h"
#include "manager/link/session/online_unit.h"
#include "manager/services/logs/core/event_log.h"
#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace telvo::manager {

namespace {

DetectionType TypeOfEvent(int code)
{
    switch (code) {
    case event_code::Alarm:
        return DetectionType::Alarm;
    case event_code::AlarmLow:
        return DetectionType::Low;
    case event_code::AlarmHigh:
        return DetectionType::High;
    default:
        return DetectionType::Other;
    }
}

QString ReadValue(const POnlineUnit& unit, const TUAF& source, bool withUnits)
{
    const std::shared_ptr<TOnlineUnit> session = SessionOf(unit);
    if (!session || !session->ReadAndWait(source.ValueRegister))
        return "Error";
    return withUnits ? UafValueText(unit->Map(), source.UafCode) : unit->Map()[source.ValueRegister].AsString();
}

} // namespace

void DescribeAlarm(TAlarmHistoryData& alarm, const POnlineUnit& unit, int eventCode, const AlarmSettings& settings)
{
    const int number = alarm.alarmNumber;
    alarm.alarmType = reg::Alarms.HasElement(number) ? TypeOfEvent(eventCode) : DetectionType::Other;
    if (alarm.alarmType == DetectionType::Other || !unit)
        return;

    const TTelvoMap& map = unit->Map();
    alarm.alarmUaf = FormatText("A,%d", number);
    alarm.alarmName = map[reg::AlarmName(number)].AsString();
    const reg::Family& limit = alarm.alarmType == DetectionType::Low ? reg::AlarmLowLimit : reg::AlarmHighLimit;
    alarm.limitExceeded = alarm.alarmType == DetectionType::Alarm ? "n.a." : map[limit(number)].AsString();
    if (!settings.log)
        alarm.currentValue = "?";

    if (const TUAF* const source = map.FindUaf(map[reg::AlarmSourceUaf(number)].AsInteger())) {
        alarm.sourceUaf = source->UafText;
        alarm.sourceName = map.UafRecordDescription(source);
        if (settings.log)
            alarm.currentValue = ReadValue(unit, TUAF(*source), settings.format.includeUnits);
    }
}

QString FormatAlarmLogLine(const TAlarmHistoryData& alarm, const AlarmLogFormat& format)
{
    static const QStringList typeTexts{"Unknown Alarm", "Alarm", "Alarm Low", "Alarm High"};
    const auto text = [&](QString field) -> QString {
        return format.quote || format.comma ? '"' + field.replace('"', "\"\"") + '"' : field;
    };
    const auto value = [&](const QString& field) { return ParseFloat(field) ? field : text(field); };
    const int type = static_cast<int>(alarm.alarmType);
    const QStringList fields{
        text(DateTimeText(alarm.time)),
        text(alarm.unitName),
        text(alarm.unitId),
        format.alarmText ? text(typeTexts[type]) : QString::number(type),
        format.alarmUaf ? text(FormatText("A,%d", alarm.alarmNumber)) : QString::number(alarm.alarmNumber),
        text(alarm.alarmName),
        text(alarm.sourceUaf),
        text(alarm.sourceName),
        value(alarm.currentValue),
        value(alarm.limitExceeded),
    };
    return fields.join(format.comma ? ',' : '\t');
}

QString SampleAlarmLogLine(const AlarmLogFormat& format)
{
    const TAlarmHistoryData sample{.alarmType = DetectionType::High,
                                   .alarmNumber = 0,
                                   .time = Clock::WallTime(),
                                   .unitName = "Unit Name",
                                   .unitId = "123-456-7890",
                                   .alarmName = "Alarm Name",
                                   .sourceUaf = "I,0,0",
                                   .sourceName = "Source Name",
                                   .currentValue = format.includeUnits ? "1.23 Volts" : "1.23",
                                   .limitExceeded = "1.00"};
    return FormatAlarmLogLine(sample, format) + QString(7, ' ');
}

Result<> AppendAlarmLogLine(const QString& file, const QString& line)
{
    const QString path = ProgramFile(file);
    if (Result<> made = MakeFolder(FolderOf(path)); !made)
        return made;
    return AppendToFile(path, ToWindows1252(line + "\r\n"));
}

} // namespace telvo::manager
