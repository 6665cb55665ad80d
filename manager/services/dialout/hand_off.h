#pragma once

#include "kits/siren/destinations.h"
#include "manager/services/alarms/core/current_alarms.h"
#include "manager/services/dialout/dial_server_link.h"

namespace telvo::manager {

/// Hands each alarm that becomes active to the dial-out server, for as long as it lives.
class THandOff : public QObject, public TAlarmDialout {
public:
    THandOff(TCurrentAlarms& alarms, TDialServerLink& server);
    ~THandOff() override;

    bool IsReadyFor(const CurrentAlarm& alarm) const override;
    int StartDialout(const CurrentAlarm& alarm) override;
    void AckAlarm(int dialoutId) override;

private:
    bool InitDialUnit(const TOnlineUnit& unit);
    int AddAlarm(const TOnlineUnit& unit, int alarm, const dialer::TDestinations& destinations);

    TCurrentAlarms& FAlarms;
    TDialServerLink& FServer;
};

} // namespace telvo::manager
