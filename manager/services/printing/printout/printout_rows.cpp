#include "manager/services/printing/printout/printout_rows.h"

#include "manager/base/core/conversions.h"
#include "manager/base/core/settings.h"
#include "manager/link/registers/dialing_records.h"
#include "manager/link/registers/value_texts.h"
#include "platform/core/date_text.h"
#include "platform/core/number_text.h"

namespace telvo::manager {

namespace {

using MaybeRow = std::optional<PrintoutRow>;
/// Changes the plain row of a register.
using Style = std::function<MaybeRow(const TTelvoMap& map, int index, PrintoutRow row)>;

constexpr int NoVoice = 255;

Style Choice(const QStringList& texts)
{
    return [texts](const TTelvoMap& map, int index, PrintoutRow row) {
        return PrintoutRow{row.name, texts[std::clamp<qsizetype>(map[index].AsInteger(), 0, texts.size() - 1)]};
    };
}

Style Measured(const QString& unit)
{
    return [unit](const TTelvoMap&, int, PrintoutRow row) {
        return PrintoutRow{row.name + " (" + unit + ")", row.value};
    };
}

MaybeRow LeftOut(const TTelvoMap&, int, PrintoutRow)
{
    return std::nullopt;
}

MaybeRow Secret(const TTelvoMap&, int, PrintoutRow row)
{
    return PrintoutRow{row.name, "****"};
}

MaybeRow Moment(const TTelvoMap& map, int index, PrintoutRow row)
{
    return PrintoutRow{row.name,
                       DateTimeText(UnitSecondsToDateTime(static_cast<std::uint32_t>(map[index].AsInteger())))};
}

MaybeRow ReportTime(const TTelvoMap& map, int index, PrintoutRow row)
{
    return Moment(map, index, {"Reporting: " + row.name, {}});
}

MaybeRow EmailNumber(const TTelvoMap&, int, PrintoutRow row)
{
    return PrintoutRow{row.name, row.value == Settings().options.emailDeliveryNumber ? "Default" : row.value};
}

MaybeRow VoiceNumber(const TTelvoMap& map, int index, PrintoutRow row)
{
    return PrintoutRow{row.name, map[index].AsInteger() == NoVoice ? "None" : row.value};
}

MaybeRow ListedPoint(const TTelvoMap& map, int index, PrintoutRow)
{
    const std::int32_t code = map[index].AsInteger();
    const TUAF* const point = code != 0 ? map.FindUaf(code) : nullptr;
    return point ? MaybeRow({"UAF " + point->UafText, map.UafRecordDescription(point)}) : std::nullopt;
}

Style Source(const QString& separator)
{
    return [separator](const TTelvoMap& map, int index, PrintoutRow row) {
        const std::int32_t code = map[index].AsInteger();
        const TUAF* const point = code != 0 ? map.FindUaf(code) : nullptr;
        return point ? PrintoutRow{row.name + separator + point->UafText, map.UafRecordDescription(point)}
                     : PrintoutRow{row.name, "None"};
    };
}

MaybeRow Tenths(const TTelvoMap& map, int index, PrintoutRow row)
{
    return PrintoutRow{row.name + " (sec)", FormatFixed(map[index].AsInteger() / 10.0, 1)};
}

/// A constant, or by the loop's data type the code of a point.
MaybeRow Factor(const TTelvoMap& map, int index, PrintoutRow row)
{
    if (map[reg::PidDataType(reg::Pids.ElementOf(index).value())].AsInteger() == 0)
        return row;
    const std::int32_t code = map[index].AsInteger();
    return PrintoutRow{row.name, code != 0 ? UafCodeToUaf(code).UafText : "None"};
}

MaybeRow OutputLimits(const TTelvoMap& map, int index, PrintoutRow row)
{
    return PrintoutRow{row.name.section(':', 0, 0) + ":Use Output Limits", YesNoText(map[index].AsBoolean())};
}

MaybeRow Forced(const TTelvoMap& map, int index, PrintoutRow row)
{
    const TRegClass& value = map[reg::PointRealValue(reg::PointValues.ElementOf(index).value())];
    if (map[index].AsInteger() < PointForced)
        row.value = "Not Forced";
    else if (value.LastRead().IsZero())
        row.value = "Forced";
    else
        row.value = value.AsFloat() != 0 ? "On" : "Off";
    return row;
}

/// One register, or one field of every record.
struct Registers : reg::Family {
    Registers(int index) : Family{.first = index, .count = 1} {}
    Registers(const Family& family) : Family(family) {}
};

struct Rule {
    Style style;
    std::vector<Registers> registers;
};

const std::vector<Rule>& Rules()
{
    static const std::vector<Rule> rules{
        {Choice({YesNoText(false), YesNoText(true)}),
         {reg::AutoDaylightSavings, reg::SendCoverPage, reg::PcAlarmDialout, reg::AlarmDialingPriority,
          reg::UserSavePassword, reg::ControlSwitchFunction, reg::LadderEnable, reg::CProgramEnable, reg::DataLogEnable,
          reg::DestinationSendReport, reg::DestinationCallPeriod1, reg::DestinationCallPeriod2,
          reg::DestinationCallPeriod3, reg::DestinationCallPeriod4, reg::PidEnable, reg::AlarmEnable,
          reg::AlarmVoiceYesNo}},
        {Choice(DialMethodTexts()), {reg::DialMethod}},
        {Choice(PageSpeedTexts()), {reg::AlphanumericPageSpeed}},
        {Choice({"None", "Event Log", "Data Log", "Event and Data Log"}), {reg::ReportingSendReportLog}},
        {Choice(DialTypeTexts()), {reg::DestinationType}},
        {Choice({"Disabled", "Until Ack", "Inform"}), {reg::DestinationMode}},
        {Choice({"Constant", "UAF"}), {reg::PidDataType}},
        {Choice(AccessLevelTexts()), {reg::UserAccessLevel}},
        {Choice(PointLabelTexts()), {reg::PointLabel}},
        {Choice({"None",
                 "Normally Open",
                 "Closure",
                 "Runtime",
                 "Pulse Count",
                 "0-5 Volt",
                 "4-20 mA",
                 "10k deg F",
                 "10k deg C",
                 "E Thermocouple",
                 "J Thermocouple",
                 "K Thermocouple",
                 "R Thermocouple",
                 "Relay Output",
                 "4-20 mA Output",
                 "Rate per Sec",
                 "Rate per Min",
                 "Rate per Hour",
                 "Totalizer Overflow",
                 "S Thermocouple",
                 "T Thermocouple"}),
         {reg::PointType}},
        {Choice(AlarmTypeTexts()), {reg::AlarmType}},
        {Choice(AlarmRecitalTexts()), {reg::AlarmStatusType}},
        {Measured("sec"),
         {reg::CarrierWaitTime, reg::DataLogInterval, reg::ReportingInterval, reg::DestinationInterCallDelay,
          reg::AlarmRecogTime, reg::AlarmResetTime}},
        {Measured("min"), {reg::OnlineTimeout}},
        {LeftOut, {reg::EmailType, reg::RadioTimeout, reg::AlarmRateOfChange, reg::PointUnits}},
        {Secret, {reg::UserPassword, reg::EmailPassword, reg::AcknowledgmentCode, reg::VoicePassword}},
        {Moment, {reg::UserLastLogin}},
        {ReportTime, {reg::NextReportTime}},
        {EmailNumber, {reg::EmailPhoneNumber}},
        {VoiceNumber, {reg::AlarmVoiceTypeNum, reg::VoiceStatusCustomVoiceNumber}},
        {ListedPoint, {reg::DataLogUaf, reg::LcdUaf}},
        {Source(" "), {reg::PidInputUaf, reg::PidOutputUaf}},
        {Source(": "), {reg::AlarmSourceUaf, reg::VoiceStatusSourceUaf}},
        {Tenths, {reg::PidReloadTime}},
        {Factor, {reg::PidKpFactor, reg::PidKiFactor, reg::PidKdFactor}},
        {OutputLimits, {reg::PidMaxMinEnable}},
        {Forced, {reg::PointForcedStatus}},
    };
    return rules;
}

} // namespace

std::optional<PrintoutRow> RowOf(const TTelvoMap& map, int index)
{
    const PrintoutRow plain{map[index].Name().trimmed(), map[index].AsString().trimmed()};
    if (plain.value.isEmpty())
        return std::nullopt;
    for (const Rule& rule : Rules()) {
        if (std::ranges::any_of(rule.registers,
                                [&](const Registers& family) { return family.ElementOf(index).has_value(); }))
            return rule.style(map, index, plain);
    }
    return plain;
}

QString YesNoText(bool yes)
{
    return yes ? "Yes" : "No";
}

} // namespace telvo::manager
