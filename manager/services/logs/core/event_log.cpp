#include "manager/services/logs/core/event_log.h"

#include "manager/base/core/conversions.h"
#include "platform/core/bytes.h"
#include "platform/core/number_text.h"

#include <bit>

namespace telvo::manager {

namespace {

constexpr int CodeOffset = 4;
constexpr int SubCodeOffset = 5;

constexpr int GroupEntries = 4;
constexpr int GroupSubCode = 3;
constexpr int AuditTrail = 42;
constexpr int Verification = 43;
constexpr int Calibration = 44;

constexpr int AnonymousUser = 98;
constexpr int SupportUser = 99;

/// What follows an event's text.
using Detail = QString (*)(const TTelvoMap& map, int sub);

QString NameOrNumber(const QStringList& names, int sub)
{
    return names.value(sub, QString::number(sub));
}

QString TextOr(const TRegClass& text, const QString& fallback)
{
    return text.AsString().isEmpty() ? fallback : text.AsString();
}

QString Diagnostic(const TTelvoMap&, int sub)
{
    return NameOrNumber({"Hardware Reset", "Full Reset"}, sub);
}

QString Logger(const TTelvoMap&, int sub)
{
    return NameOrNumber({"Reset", "Start", "Stop", "Download", "Full"}, sub);
}

QString Speed(const TTelvoMap&, int sub)
{
    return NameOrNumber({"300", "1200", "2400", "4800", "9600", "14.4k", "28.8k", "33.6k"}, sub);
}

QString User(const TTelvoMap& map, int sub)
{
    if (reg::Users.HasElement(sub)) {
        const QString name = map[reg::UserUsername(sub)].AsString();
        return name.isEmpty() ? "<blank username>" : "'" + name + "'";
    }
    if (sub == AnonymousUser)
        return "Anonymous";
    return sub == SupportUser ? "Torvel Technical Support" : "<unknown>";
}

QString Alarm(const TTelvoMap& map, int sub)
{
    if (!reg::Alarms.HasElement(sub))
        return FormatText("Unknown Alarm, %d", sub);
    return FormatText("A,%d (\"%s\")", sub, TextOr(map[reg::AlarmName(sub)], "Unnamed"));
}

QString Destination(const TTelvoMap& map, int sub)
{
    if (!reg::Destinations.HasElement(sub))
        return FormatText("Unknown Destination, %d", sub);
    return FormatText("%d, \"%s\" (\"%s\")", sub, TextOr(map[reg::DestinationName(sub)], "Unnamed"),
                      TextOr(map[reg::DestinationLocation(sub)], "Undefined"));
}

QString Fault(const TTelvoMap&, int sub)
{
    static const QStringList names{"ROM",
                                   "RAM",
                                   "Shared RAM",
                                   "Real-Time Clock",
                                   "AC Power",
                                   "Modem Present or Error",
                                   "Voice Board Present",
                                   "Dial-Tone Check",
                                   "DTMF Decoder",
                                   "5 volt reference",
                                   "2.5 volt reference",
                                   "Lithium Battery",
                                   "15 volt supply",
                                   "24 volt supply"};
    return names.value(sub, FormatText("%d, (unknown)", sub));
}

struct EventKind {
    const char* text;
    Detail detail = nullptr;
    /// In place of a detail. May hold a field for the sub code.
    const char* ending = "";
};

/// By event code.
constexpr EventKind Kinds[] = {
    {"No Event"},
    {"Start Up Completed"},
    {"Diagnostic: ", Diagnostic},
    {"Data Logger: ", Logger},
    {"Login Successful: ", User},
    {"Login Failure: ", User},
    {"Unrecognized Username"},
    {"Alarm Detected: ", Alarm},
    {"Alarm Not Configured"},
    {"Alarm Acknowledged by Max Calling Rounds", nullptr, " (%d)"},
    {"Alarm Acknowledged by 15 Calls to 1 Destination"},
    {"Alarm Acknowledged by Inbound Phone Call"},
    {"Acknowledgment Received"},
    {"No Acknowledgment Received on Outbound Phone Call"},
    {"Dialing \"Until Acknowledge\" Destination: ", Destination},
    {"Dialing \"Inform Only\" Destination: ", Destination},
    {"Phone Busy"},
    {"No Answer"},
    {"Voice Call Answered"},
    {"Modem Connect: ", Speed},
    {"Fax Connect: ", Speed},
    {"Email Connect: ", Speed},
    {"Numeric Pager Connect"},
    {"Alpha-Numeric Pager Connect: ", Speed},
    {"Message Delivered"},
    {"Hang Up"},
    {"Inbound Phone Call Received"},
    {"Giving Voice Report"},
    {"Inbound Phone Call Terminated"},
    {"Alarm Detected after Reset Time Expired: ", Alarm},
    {"Voice Report Given"},
    {"Dialing Report Destination: ", Destination},
    {"Alarm Cleared: ", Alarm},
    {"No Dial Tone"},
    {"Alarm Low Detected: ", Alarm},
    {"Alarm High Detected: ", Alarm},
    {"Invalid Hardware Configuration for Dial Out"},
    {"Fault Condition Exists: ", Fault},
    {"Monitoring Switch Enabled"},
    {"Monitoring Switch Disabled"},
    {"Control Switch Enabled"},
    {"Control Switch Disabled"},
    {"Audit Trail", nullptr, " Malformed Audit Trail Event"},
    {"Verification Event", nullptr, " Malformed Event"},
    {"Calibration Event", nullptr, " Malformed Event"},
    {"Plate Change Started", nullptr, ": Meter Run %d"},
    {"Plate Change Finished", nullptr, ": Meter Run %d"},
};

EventRow EntryAt(const QByteArray& block, qsizetype entry)
{
    const qsizetype offset = entry * EventEntrySize;
    return {.time = UnitSecondsToDateTime(ReadBigEndian<std::uint32_t>(block, offset)),
            .code = ReadBigEndian<std::uint8_t>(block, offset + CodeOffset),
            .subCode = ReadBigEndian<std::uint8_t>(block, offset + SubCodeOffset)};
}

EventRow Described(EventRow event, const TTelvoMap& map)
{
    if (event.code >= std::ssize(Kinds)) {
        event.description = FormatText("Unknown Event: %d, %d", event.code, event.subCode);
        return event;
    }
    const EventKind& kind = Kinds[event.code];
    event.description =
        kind.text + (kind.detail ? kind.detail(map, event.subCode) : FormatText(kind.ending, event.subCode));
    event.priority = kind.detail == Alarm ? 1 : 0;
    return event;
}

/// What the first three entries of a group hold.
struct Group {
    Group(const QByteArray& block, qsizetype offset)
        : later(ReadLittleEndian<std::uint32_t>(block, offset)),
          earlier(ReadLittleEndian<std::uint32_t>(block, offset + EventEntrySize)),
          subject(ReadBigEndian<std::uint16_t>(block, offset + 2 * EventEntrySize + 2))
    {
    }

    std::uint32_t later;
    std::uint32_t earlier;
    /// A register's address, or a meter run and its parameter.
    std::uint16_t subject;
};

QString FloatText(std::uint32_t bits, int digits = 7, int decimals = 4)
{
    return FormatFixed(std::bit_cast<float>(bits), decimals, digits);
}

QString ReadingText(int code, const Group& group)
{
    if (code >= std::ssize(Kinds))
        return "Invalid Event";
    static const QStringList parameters{"Static Pressure", "Differential Pressure", "Temperature"};
    const int run = HighByte(group.subject);
    return FormatText("%s: '%s: %s' had a reading of %s. It was measured at %s.", Kinds[code].text,
                      reg::MeterRuns.HasElement(run) ? FormatText("Meter Run %d", run) : "Unknown Meter Run",
                      parameters.value(LowByte(group.subject) - 1, "Unknown Parameter"), FloatText(group.earlier),
                      FloatText(group.later));
}

QString RegisterValueText(const TTelvoMap& map, int index, std::uint32_t value)
{
    if (reg::RunViscosity.ElementOf(index))
        return FloatText(value, 9, 7);
    if (map[index].RegType() == RegisterType::Float)
        return reg::RunBtu.ElementOf(index) ? FloatText(value, 9, 4) : FloatText(value);
    if (map[index].Length() == 2)
        return QString::number(value >> 16);
    const TUAF* const point = map.FindUaf(static_cast<std::int32_t>(value));
    return point ? "'" + map.UafRecordDescription(point) + "'" : "-none-";
}

QString ChangeText(const TTelvoMap& map, const Group& group)
{
    const int index = TTelvoMap::FindRegister(group.subject);
    if (index == reg::None)
        return FormatText("Audit Trail: <unknown register %.2X %.2X>", HighByte(group.subject), LowByte(group.subject));
    const std::optional<int> run = reg::MeterRuns.ElementOf(index);
    const QString runName = run ? map[reg::GasFlowDescription(*run)].AsString() : QString();
    return FormatText("Audit Trail: %s'%s' changed from %s to %s.",
                      runName.isEmpty() ? QString() : "'" + runName + "', ", map[index].Name(),
                      RegisterValueText(map, index, group.earlier), RegisterValueText(map, index, group.later));
}

bool StartsGroup(const EventRow& entry)
{
    return entry.subCode == GroupSubCode &&
           (entry.code == AuditTrail || entry.code == Verification || entry.code == Calibration);
}

} // namespace

bool IsAlarmDetection(int code)
{
    using namespace event_code;
    return code == event_code::Alarm || code == AlarmAfterReset || code == AlarmLow || code == AlarmHigh;
}

std::vector<DecodedEvent> DecodeEventLog(const QByteArray& block, const TTelvoMap& map)
{
    std::vector<DecodedEvent> events;
    const qsizetype entries = block.size() / EventEntrySize;
    for (qsizetype entry = 0; entry < entries; ++entry) {
        const EventRow first = EntryAt(block, entry);
        if (!StartsGroup(first)) {
            events.push_back({Described(first, map), entry});
            continue;
        }
        if (entry + GroupEntries > entries)
            break;
        const Group group(block, entry * EventEntrySize);
        EventRow event = EntryAt(block, entry + GroupEntries - 1);
        event.description = first.code == AuditTrail ? ChangeText(map, group) : ReadingText(event.code, group);
        events.push_back({event, entry});
        entry += GroupEntries - 1;
    }
    return events;
}

} // namespace telvo::manager
