#pragma once

// How a unit stores whom it calls, and when.

#include "manager/link/registers/register.h"
#include "manager/link/registers/register_names.h"

#include <QStringList>

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>

namespace telvo::manager {

/// The value of `reg::DestinationType`.
enum class DialType { Fax, Voice, Email, Pager, Alpha, Modem };
/// The value of `reg::DestinationMode`.
enum class CallMode { Disabled, UntilAcknowledged, Inform };
/// The value of `reg::AlarmType`.
enum class AlarmType { NormallyOpen, NormallyClosed, Limit };

const QStringList& DialTypeTexts();
const QStringList& CallModeTexts();
const QStringList& AlarmTypeTexts();
const QStringList& DialMethodTexts();
const QStringList& PageSpeedTexts();

/// The destinations that an alarm calls, by number.
using CallList = std::bitset<reg::Destinations.count>;

/// In `reg::AlarmCallList`, destination 0 is the top bit of the first byte.
CallList UnpackCallList(ByteSpan bytes);
Bytes PackCallList(const CallList& list);

/// The registers of the day's three periods, each of which holds a zone 0..3 for every weekday.
inline constexpr std::array PeriodRegisters{reg::MorningPeriods, reg::AfternoonPeriods, reg::NightPeriods};
/// Whether a destination is called in each zone.
inline constexpr std::array DestinationZones{reg::DestinationCallPeriod1, reg::DestinationCallPeriod2,
                                             reg::DestinationCallPeriod3, reg::DestinationCallPeriod4};

int ZoneOf(std::uint16_t periods, std::chrono::weekday day);
/// Also clears the two bits that belong to no day.
std::uint16_t WithZone(std::uint16_t periods, std::chrono::weekday day, int zone);

} // namespace telvo::manager
