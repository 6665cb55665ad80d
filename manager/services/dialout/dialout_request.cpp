#include "manager/services/dialout/dialout_request.h"

#include "common/uaf/uaf_code.h"
#include "manager/base/core/status_log.h"
#include "manager/link/registers/dialing_records.h"
#include "manager/link/registers/point_texts.h"
#include "platform/core/number_text.h"

#include <array>

namespace telvo::manager {
namespace {

/// By the unit's `DialType`. The server does not call modems.
constexpr std::array ServerDialTypes{dialer::dt_Fax, dialer::dt_Voice, dialer::dt_Email, dialer::dt_NumPg,
                                     dialer::dt_AlphaNumPg};
constexpr std::array PageSpeeds{300, 1200, 2400};

// In `reg::VoiceReportBitmap`.
constexpr int RecitePhoneNumber = 1 << 2;
constexpr int ReciteIdentification = 1 << 3;
constexpr int ReciteChannel = 1 << 4;

template <typename Table>
typename Table::value_type EntryOr(const Table& table, int index, typename Table::value_type fallback)
{
    return index >= 0 && index < std::ssize(table) ? table[index] : fallback;
}

dialer::CallMode ServerCallMode(CallMode mode)
{
    if (mode == CallMode::UntilAcknowledged)
        return dialer::cm_Ack;
    return mode == CallMode::Inform ? dialer::cm_Inform : dialer::cm_None;
}

dialer::Destination ReadDestination(const TTelvoMap& map, int number)
{
    dialer::ZoneSet zones = 0;
    for (int zone = 1; const reg::Family& calledInZone : DestinationZones) {
        if (map[calledInZone(number)].AsBoolean())
            zones |= dialer::ZoneBit(zone);
        ++zone;
    }
    return {.id = number,
            .number = map[reg::DestinationLocation(number)].AsString(),
            .name = map[reg::DestinationName(number)].AsString(),
            .zones = zones,
            .callMode = ServerCallMode(static_cast<CallMode>(map[reg::DestinationMode(number)].AsInteger())),
            .dialType = EntryOr(ServerDialTypes, map[reg::DestinationType(number)].AsInteger(), dialer::dt_None),
            .interCallDelay = map[reg::DestinationInterCallDelay(number)].AsInteger()};
}

struct Verdict {
    bool called = false;
    int logLevel = 0;
    QString text;
};

/// `known`: the map holds a location that the unit gave, in any session, or that the cache held. Only the listed
/// destinations are read for the hand-over, and one never read is not known to be blank.
Verdict Judge(const dialer::Destination& destination, bool listed, bool known)
{
    const int id = destination.id;
    const QString& name = destination.name;
    if (!listed && (!known || !destination.number.isEmpty()))
        return {false, 9, FormatText("Skipping destination %d: '%s', not in alarm call list.", id, name)};
    if (destination.number.isEmpty() && name.isEmpty())
        return {false, 9, FormatText("Skipping blank destination %d", id)};
    if (destination.number.isEmpty())
        return {false, 8, FormatText("Skipping blank destination %d, '%s'", id, name)};
    if (destination.callMode == dialer::cm_None)
        return {false, 9, FormatText("Skipping disabled destination %d: '%s'", id, name)};
    if (destination.dialType == dialer::dt_None)
        return {false, 9, FormatText("Skipping misconfigured destination %d: '%s'", id, name)};
    return {true, 8, FormatText("Added destination %d: '%s'", id, name)};
}

} // namespace

QString CallZonesOf(const TTelvoMap& map)
{
    const auto periods = [&](int index) { return static_cast<std::uint16_t>(map[index].AsInteger()); };
    return dialer::EncodeCallBlocks(dialer::BuildCallZonesList(
        map[reg::DayStart].AsInteger(), map[reg::DayEnd].AsInteger(), periods(reg::MorningPeriods),
        periods(reg::AfternoonPeriods), periods(reg::NightPeriods)));
}

dialer::AlarmDetails AlarmDetailsOf(const TOnlineUnit& unit, int alarm)
{
    const TTelvoMap& map = unit.Map();
    const bool hasVoice = map[reg::AlarmVoiceYesNo(alarm)].AsBoolean();
    const int recited = map[reg::VoiceReportBitmap].AsInteger();
    return {.alarmUafNum = alarm,
            .alarmName = map[reg::AlarmName(alarm)].AsString(),
            .alarmCondition = static_cast<dialer::AlarmCondition>(map[reg::AlarmStatus(alarm)].AsInteger()),
            .ioValue = UafValueText(map, map[reg::AlarmSourceUaf(alarm)].AsInteger()),
            .custMsgNum = hasVoice ? map[reg::AlarmVoiceTypeNum(alarm)].AsInteger() : dialer::NoCustomMessage,
            .unitName = unit.Name(),
            .unitPN = map[reg::UnitIdNumber].AsString(),
            .unitId = unit.UnitNumber(),
            .voiceReps = map[reg::VoiceReps].AsInteger(),
            .maxCalls = map[reg::MaximumCallingRounds].AsInteger(),
            .alphaNumPgSp = EntryOr(PageSpeeds, map[reg::AlphanumericPageSpeed].AsInteger(), PageSpeeds.front()),
            .ackCode = map[reg::AcknowledgmentCode].AsString(),
            .recitePN = (recited & RecitePhoneNumber) != 0,
            .reciteCM = (recited & ReciteIdentification) != 0,
            .reciteCC = (recited & ReciteChannel) != 0};
}

std::vector<int> HandOffRegisters(const TTelvoMap& map, int alarm)
{
    std::vector<int> needed{reg::PcAlarmDialout,
                            reg::VoiceReps,
                            reg::MaximumCallingRounds,
                            reg::AlphanumericPageSpeed,
                            reg::DayStart,
                            reg::DayEnd,
                            reg::MorningPeriods,
                            reg::AfternoonPeriods,
                            reg::NightPeriods,
                            reg::UnitIdNumber,
                            reg::VoiceReportBitmap,
                            reg::AcknowledgmentCode,
                            reg::AlarmName(alarm),
                            reg::AlarmSourceUaf(alarm),
                            reg::AlarmCallList(alarm),
                            reg::AlarmStatus(alarm),
                            reg::AlarmVoiceYesNo(alarm),
                            reg::AlarmVoiceTypeNum(alarm)};
    // Only the listed destinations can be called; the others are named in the log alone.
    const CallList callList = UnpackCallList(map[reg::AlarmCallList(alarm)].GetBytes());
    for (const int number : reg::Destinations.Elements()) {
        if (!callList[number])
            continue;
        needed.insert(needed.end(),
                      {reg::DestinationName(number), reg::DestinationLocation(number), reg::DestinationType(number),
                       reg::DestinationMode(number), reg::DestinationInterCallDelay(number)});
        for (const reg::Family& calledInZone : DestinationZones)
            needed.push_back(calledInZone(number));
    }
    // The source's value text, as `UafValueText` makes it. A module's type decides what its points are.
    const std::int32_t source = map[reg::AlarmSourceUaf(alarm)].AsInteger();
    const UafAddress address = UafAddressOf(source);
    const bool onModule = address.source == UafSource::Input || address.source == UafSource::Output;
    if (onModule && reg::Modules.HasElement(address.first))
        needed.push_back(reg::ModuleType(address.first));
    if (const TUAF* const point = map.FindUaf(source); point && point->ValueRegister != reg::None) {
        needed.push_back(point->ValueRegister);
        if (const std::optional<int> ioPoint = reg::PointValues.ElementOf(point->ValueRegister)) {
            needed.insert(needed.end(), {reg::PointType(*ioPoint), reg::PointForcedStatus(*ioPoint),
                                         reg::PointLabel(*ioPoint), reg::PointUnits(*ioPoint)});
        }
    }
    return needed;
}

dialer::TDestinations BuildDestinations(const TOnlineUnit& unit, int alarm)
{
    AddStatusMessage(7, unit.Name() + ": Building Dialout Destination List");
    const CallList callList = UnpackCallList(unit.Map()[reg::AlarmCallList(alarm)].GetBytes());
    dialer::TDestinations destinations;
    for (const int number : reg::Destinations.Elements()) {
        const dialer::Destination destination = ReadDestination(unit.Map(), number);
        const Verdict verdict =
            Judge(destination, callList[number], unit.Map()[reg::DestinationLocation(number)].Known());
        AddStatusMessage(verdict.logLevel, unit.Name() + ": " + verdict.text);
        if (verdict.called)
            destinations.push_back(destination);
    }
    return destinations;
}

} // namespace telvo::manager
