#pragma once

// The dial-out server's records and codes, which Sirenkit puts into words.

#include "common/dialout/telvo_dialer.h"
#include "kits/siren/destinations.h"
#include "platform/core/date_time.h"

#include <cstdint>

namespace telvo::dialer {

/// Requests that wait in a queue entry until the port next looks for work.
using AlarmFlags = std::uint8_t;
inline constexpr AlarmFlags DeleteFlag = 2;
inline constexpr AlarmFlags AckFlag = 4;
inline constexpr AlarmFlags CancelFlag = 8;

enum PortState : std::uint8_t {
    ps_Idle,
    ps_InitModem,
    ps_Init,
    ps_Hangup,
    ps_Cancel,
    ps_Abort,
    ps_Dialing,
    ps_VoiceConnected,
    ps_Fax,
    ps_Email,
    ps_PagerConnected,
    ps_NumPage,
    ps_Answer = 13,
    ps_Answered
};

struct TAlarmInfo : AlarmDetails {
    TDestinations dest;
    /// The destination being served.
    std::size_t current = 0;

    Destination& Current() { return dest.at(current); }
    const Destination& Current() const { return dest.at(current); }
};

struct TQueEntry {
    int id = 0;
    AlarmStatus status = as_None;
    AlarmFlags flags = 0;
    DateTime queuedAt;
    /// Zero until the clients have been told the final status.
    DateTime finishedAt;
    TAlarmInfo alarm;
};

} // namespace telvo::dialer
