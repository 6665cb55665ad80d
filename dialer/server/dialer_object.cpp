#include "dialer/server/dialer_object.h"

#include "platform/core/number_text.h"

namespace telvo::dialer {
namespace {

constexpr int HighestAlarmNumber = 63;
constexpr int HighestCustomMessage = 128;
constexpr int MaxDestinations = 64;

void Require(bool condition, const QString& complaint)
{
    if (!condition)
        throw Exception(complaint);
}

bool IsWithin(int value, int lowest, int highest)
{
    return lowest <= value && value <= highest;
}

void CheckSubject(const AlarmDetails& alarm)
{
    Require(IsWithin(alarm.alarmUafNum, 0, HighestAlarmNumber), "bad AlarmUAFNum");
    Require(!alarm.alarmName.isEmpty(), "bad AlarmName");
    Require(!alarm.ioValue.isEmpty(), "bad IOValue");
    Require(IsWithin(alarm.custMsgNum, NoCustomMessage, HighestCustomMessage), "bad CustMsgNum");
    Require(!alarm.unitName.isEmpty(), "bad UnitName");
    Require(alarm.unitId >= 0, "bad UnitId");
    Require(IsWithin(alarm.alphaNumPgSp, 300, 9600), "bad AlphaNumPgSp");
}

QString ExpandUnitsForSpeech(QString value)
{
    for (const auto& [unit, spoken] :
         {std::pair<QString, QString>{"Deg. F", "Degrees Fahren"}, {"Deg. C", "Degrees Celsius"}}) {
        if (const qsizetype at = value.indexOf(unit, 0, Qt::CaseInsensitive); at >= 0)
            value.replace(at, unit.size(), spoken);
    }
    return value;
}

TAlarmInfo AlarmInfoOf(const AlarmDetails& details, const TDestinationsWC& encoded)
{
    const std::optional<TDestinations> destinations = DecodeDestinations(encoded);
    Require(destinations.has_value(), "DecodeDestinations() failed");
    TAlarmInfo alarm{details, *destinations};
    alarm.ioValue = ExpandUnitsForSpeech(alarm.ioValue);
    return alarm;
}

} // namespace

TTelvoDialer::TTelvoDialer(TAlarms& engine, TClientList& clients, TDialerLog& log)
    : FEngine(engine), FClients(clients), FLog(log)
{
    FClients.ClientCame();
}

TTelvoDialer::~TTelvoDialer()
{
    FClients.ClientLeft();
}

int TTelvoDialer::AddAlarm(const AlarmDetails& alarm, const TDestinationsWC& destinations)
{
    return Queue("AddAlarm", [&] {
        CheckSubject(alarm);
        Require(IsWithin(alarm.alarmCondition, ac_None, ac_TooHigh),
                FormatText("bad Alarm condidtion: %d", static_cast<int>(alarm.alarmCondition)));
        Require(alarm.voiceReps >= 1, "bad VoiceReps");
        Require(alarm.maxCalls >= 1, "bad MaxCalls");
        Require(!alarm.ackCode.isEmpty(), "bad AckCode");
        Require(IsWithin(destinations.count, 1, MaxDestinations), "bad DestCount");

        TAlarmInfo info = AlarmInfoOf(alarm, destinations);
        if (info.alarmCondition == ac_None) {
            info.alarmCondition = ac_InAlarm;
            FLog.LogMessage("Transient Alarm converted to In Alarm status");
        }
        return info;
    });
}

int TTelvoDialer::AddStatus(const StatusReport& report)
{
    return Queue("AddStatus", [&] {
        const AlarmDetails alarm{.alarmUafNum = report.alarmUafNum,
                                 .alarmName = report.alarmName,
                                 .alarmCondition = report.alarmCondition,
                                 .ioValue = report.ioValue,
                                 .unitName = report.unitName,
                                 .unitPN = report.unitPN,
                                 .unitId = report.unitId,
                                 .voiceReps = -1,
                                 .maxCalls = 1,
                                 .alphaNumPgSp = report.alphaNumPgSp,
                                 .reciteCC = true};
        CheckSubject(alarm);
        Require(IsWithin(alarm.alarmCondition, ac_InAlarm, ac_TooHigh), "bad AlarmCondidtion");
        Require(ParseInteger(report.dialType) != static_cast<int>(dt_Voice), "bad dialtype");
        return AlarmInfoOf(alarm, {.count = 1,
                                   .ids = report.destId,
                                   .numbers = report.destNum,
                                   .names = report.destName,
                                   .callZones = "15",
                                   .callModes = QString::number(cm_Inform),
                                   .dialTypes = report.dialType,
                                   .interCallDelays = "-1"});
    });
}

int TTelvoDialer::Queue(const char* method, const std::function<TAlarmInfo()>& build)
{
    try {
        Require(Running(), "Alarms not running");
        return FEngine.Que().Add(build());
    } catch (const std::exception& exception) {
        FLog.LogMessage(FormatText("%s() exception: <%s>", method, MessageOf(exception)));
        return NoAlarm;
    }
}

} // namespace telvo::dialer
