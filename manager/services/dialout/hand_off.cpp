#include "manager/services/dialout/hand_off.h"

#include "manager/base/core/message_box.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/services/dialout/dialout_request.h"
#include "platform/core/number_text.h"

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds ErrorBoxTimeout{60};

static_assert(NoDialout == dialer::NoAlarm);

} // namespace

THandOff::THandOff(TCurrentAlarms& alarms, TDialServerLink& server) : FAlarms(alarms), FServer(server)
{
    alarms.SetDialout(this);
    // Every run of the server counts from 1: an old id would call off, or acknowledge, somebody else's alarm.
    connect(&server, &TDialServerLink::ServerStarted, this, [this] { FAlarms.RepeatDialouts(); });
}

THandOff::~THandOff()
{
    FAlarms.SetDialout(nullptr);
}

bool THandOff::IsReadyFor(const CurrentAlarm& alarm) const
{
    TTelvoMap& map = alarm.unit->Map();
    // A module's type decides what its points are. Until the types read are applied, a point on a module is known by
    // its slot alone, and its value is mailed as "error".
    if (const std::shared_ptr<TOnlineUnit> session = SessionOf(alarm.unit);
        session && map.CurrentModuleTypes() != session->Modules())
        session->ReadModuleTypes();
    // The refusals that need nothing more of the unit.
    const TRegClass& dialout = map[reg::PcAlarmDialout];
    if (!Settings().options.useDialoutServer || (dialout.Heard() && !dialout.AsBoolean()))
        return true;
    // What the hand-over tells is read in this session, whatever the cache holds: a call list or a number changed at
    // the unit's keypad, or from another PC, since the cache was saved would have the wrong people called. A unit
    // shows its alarms long before the seed has read its settings, which on a slow line takes minutes, so they are
    // read now, and the alarm's state after them, which brings the alarm back here. Whether the unit is set for
    // dial-out by the PC comes first: a unit that is not needs nothing else read.
    if (!dialout.Heard() && !dialout.Refused() && !dialout.Ignored()) {
        map[reg::PcAlarmDialout].QueueRead();
        map[reg::AlarmState(alarm.number)].QueueRead();
        return false;
    }
    // A register that the unit never answers would hold the alarm back for as long as it stands: once its read has
    // had its tries while the unit answered others, the alarm goes with what the map holds for it. A read given up
    // while nothing was answered tells of the line, not of the register: it is read again. A register that the unit
    // refuses, as a firmware without it does, goes the same way: what the map holds is not the unit's word of now, so
    // the log names it.
    bool missing = false;
    QStringList unanswered;
    for (const int index : HandOffRegisters(map, alarm.number)) {
        if (map[index].Heard())
            continue;
        if (map[index].Refused() || map[index].Ignored()) {
            unanswered.append(map[index].Name());
            continue;
        }
        missing = true;
        map[index].QueueRead();
    }
    if (missing) {
        map[reg::AlarmState(alarm.number)].QueueRead();
        return false;
    }
    if (!unanswered.isEmpty()) {
        AddStatusMessage(3, FormatText("%s: Alarm %d goes to dialout without an answer from the unit for %s.",
                                       alarm.unitName, alarm.number, unanswered.join(", ")));
    }
    return true;
}

int THandOff::StartDialout(const CurrentAlarm& alarm)
{
    const std::shared_ptr<TOnlineUnit> unit = SessionOf(alarm.unit);
    if (!unit) {
        AddStatusMessage(7, "AddDialout error, fpUnit=nil");
        return alarm.dialoutId;
    }
    const auto refuse = [&](const char* reason, int logLevel = 7) {
        AddStatusMessage(logLevel,
                         FormatText("%s: Aborting Dialout for Alarm %d, %s", unit->Name(), alarm.number, reason));
        return alarm.dialoutId;
    };
    if (!Settings().options.useDialoutServer)
        return refuse("PC not setup for dialout.", 9);

    AddStatusMessage(7, FormatText("%s: Starting Dialout process for Alarm %d", unit->Name(), alarm.number));
    if (!unit->Map()[reg::PcAlarmDialout].AsBoolean())
        return refuse("Unit not set for PC Dialout.");
    if (alarm.dialoutId != NoDialout)
        return refuse("already in process.");
    if (!InitDialUnit(*unit))
        return refuse("InitDialUnit failed.");
    const dialer::TDestinations destinations = BuildDestinations(*unit, alarm.number);
    if (destinations.empty())
        return refuse("no destinations in call list.");

    AddStatusMessage(7, FormatText("%s: %d destinations in alarm call list.", unit->Name(), destinations.size()));
    const int id = AddAlarm(*unit, alarm.number, destinations);
    AddStatusMessage(7, unit->Name() + (id == NoDialout ? ": Add Dialout Failed!" : FormatText(": Dialout ID=%d", id)));
    return id;
}

void THandOff::AckAlarm(int dialoutId)
{
    FServer.Dialer().AckAlarm(dialoutId);
}

bool THandOff::InitDialUnit(const TOnlineUnit& unit)
{
    const auto introduce = [&]() -> std::optional<bool> {
        try {
            return FServer.Dialer().IniUnit(unit.UnitNumber(), CallZonesOf(unit.Map()), unit.Directory());
        } catch (const Exception& exception) {
            AddStatusMessage(1, "TelvoDialer: " + MessageOf(exception));
            return std::nullopt;
        }
    };
    std::optional<bool> introduced = introduce();
    // Without this, a server that has crashed would leave every later alarm uncalled.
    if (!introduced.has_value() && FServer.HasServer() && FServer.StartDialServer())
        introduced = introduce();
    return introduced.value_or(false);
}

int THandOff::AddAlarm(const TOnlineUnit& unit, int alarm, const dialer::TDestinations& destinations)
{
    try {
        return FServer.Dialer().AddAlarm(AlarmDetailsOf(unit, alarm), dialer::EncodeDestinations(destinations));
    } catch (const Exception& exception) {
        PostMessageBox("AddAlarm raised exception " + MessageOf(exception) + ".", ErrorBoxTimeout, BoxButton::Ok,
                       BoxType::Error);
        return NoDialout;
    }
}

} // namespace telvo::manager
