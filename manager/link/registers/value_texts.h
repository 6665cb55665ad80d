#pragma once

#include <QStringList>

// What the codes in a unit's registers mean, where more than one window or printout must know.
// A list holds each code's text at the position of the code.

namespace telvo::manager {

/// The value of `reg::AlarmState`.
enum class AlarmState { NoAlarm, Waiting, NotConfigured, Outstanding, Cleared, Alarm, AlarmLow, AlarmHigh };

const QStringList& AlarmStateTexts();
/// For `reg::AlarmStatus`: "Okay", "Not Okay", "Low", "High".
const QStringList& AlarmStatusTexts();

/// For `reg::UserAccessLevel` and `reg::CurrentAccessLevel`: "Disabled" to "Administrator", the levels that a user
/// can be given.
const QStringList& AccessLevelTexts();

/// For `reg::AlarmStatusType`, which alarms a status report recites: "No", "All", "Existing".
const QStringList& AlarmRecitalTexts();

/// For `reg::PointLabel`: "None", "Open/Closed" and so on to "Custom".
const QStringList& PointLabelTexts();
/// With this label, `reg::PointUnits` holds the text.
inline constexpr int CustomPointLabel = 20;

/// The value of `reg::PointType`.
enum class PointType {
    None,
    NormallyOpen,
    Closure,
    RunTime,
    PulseCount,
    Voltage,
    Current,
    ThermistorFahrenheit,
    ThermistorCelsius,
    ThermocoupleE,
    ThermocoupleJ,
    ThermocoupleK,
    ThermocoupleR,
    RelayOutput,
    CurrentOutput,
    RatePerSecond,
    RatePerMinute,
    RatePerHour,
    TotalizerOverflow,
    ThermocoupleS,
    ThermocoupleT,
};

/// `reg::PointForcedStatus` is at least this while the point is forced; its low byte is for commands.
inline constexpr int PointForced = 256;

} // namespace telvo::manager
