#include "manager/screens/io/point_types.h"

#include "manager/screens/frame/module_kinds.h"

namespace telvo::manager {
namespace {

using enum PointType;

/// The terminals of a module that has only four.
constexpr int FirstHalf = 4;

const QList<PointType> Thermocouples{ThermocoupleE, ThermocoupleJ, ThermocoupleK,
                                     ThermocoupleR, ThermocoupleS, ThermocoupleT};

} // namespace

QList<PointType> TypeChoices(int moduleType, int row)
{
    using List = QList<PointType>;
    switch (moduleType) {
    case UniversalInputs:
        return {Closure, RunTime, Voltage, Current, ThermistorFahrenheit, ThermistorCelsius};
    case ThermocoupleInputs:
        return row < FirstHalf ? Thermocouples : List();
    case PulseInputs:
        return row < FirstHalf ? List{PulseCount} : List{RatePerSecond, RatePerMinute, RatePerHour, TotalizerOverflow};
    case HoneywellInputs:
        return QList<List>{{Current}, {Current}, {ThermistorFahrenheit}}.value(row);
    case RelayOutputs:
    case Annunciator:
        return {RelayOutput};
    case AnalogOutputs:
        return row < FirstHalf ? List{CurrentOutput} : List();
    default:
        return {};
    }
}

QString TypeChoiceText(PointType type)
{
    static const QStringList texts{
        "Closure",        "Run Time",           "Pulse Count",    "0-5 volt",       "4-20 mA",
        "10K deg F",      "10K deg C",          "E Thermocouple", "J Thermocouple", "K Thermocouple",
        "R Thermocouple", "Relay Output",       "4-20 mA Output", "Rate per Sec",   "Rate per Min",
        "Rate per Hour",  "Totalizer Overflow", "S Thermocouple", "T Thermocouple"};
    return texts.value(static_cast<int>(type) - static_cast<int>(Closure));
}

std::optional<int> FixedLabelOf(PointType type)
{
    switch (type) {
    case RunTime:
        return PointLabelTexts().indexOf("Seconds");
    case ThermistorFahrenheit:
        return PointLabelTexts().indexOf("Deg. F");
    case ThermistorCelsius:
        return PointLabelTexts().indexOf("Deg. C");
    default:
        return std::nullopt;
    }
}

bool HasExtremes(PointType type)
{
    return type >= RunTime && type <= ThermocoupleT && type != RelayOutput;
}

bool HasScalingTable(PointType type)
{
    return type == Voltage || type == Current || type == CurrentOutput;
}

bool HasCalibration(PointType type, int row)
{
    if (Thermocouples.contains(type))
        return row < FirstHalf;
    return HasExtremes(type) && type != RunTime && type != TotalizerOverflow;
}

} // namespace telvo::manager
