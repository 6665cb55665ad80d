#pragma once

#include "common/dialout/telvo_dialer.h"
#include "kits/siren/call_blocks.h"
#include "platform/core/date_time.h"

#include <QString>

#include <optional>
#include <vector>

namespace telvo::dialer {

struct Destination {
    int id = 0;
    /// A phone number, a pager string or an e-mail address.
    QString number;
    QString name;
    ZoneSet zones = AllZones;
    CallMode callMode = cm_None;
    DialType dialType = dt_None;
    /// The seconds to wait for a call-back.
    int interCallDelay = 0;

    // The server's own, and never encoded.
    AlarmStatus status = as_None;
    /// The outcome of the call, kept while a call-back is awaited.
    AlarmStatus savedStatus = as_None;
    int triesLeft = 0;
    DateTime lastCall;

    bool operator==(const Destination&) const = default;
};

using TDestinations = std::vector<Destination>;

/// Any texts can be encoded. The values of a single destination stand as they are.
TDestinationsWC EncodeDestinations(const TDestinations& destinations);

/// Nothing unless every text holds `count` values of its kind.
std::optional<TDestinations> DecodeDestinations(const TDestinationsWC& encoded);

} // namespace telvo::dialer
