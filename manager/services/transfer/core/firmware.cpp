#include "manager/services/transfer/core/firmware.h"

#include "manager/base/core/private_messages.h"
#include "manager/base/core/pumping.h"
#include "manager/base/core/status_log.h"

#include <limits>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto SettleTime = 500ms;
constexpr auto PollsTimeout = 2s;
constexpr auto QueueTimeout = 5s;

/// Versions that can only go on by way of one particular file.
struct Stopover {
    float lowest;
    float highest;
    const char* version;
    const char* file;
};
constexpr Stopover Stopovers[] = {{-std::numeric_limits<float>::infinity(), 1.55F, "1.60", "COMM-160.HEX"},
                                  {2.33F, 2.35F, "2.60", "COMM-260.HEX"}};

constexpr float RequiredVersion = 4.29F;
constexpr auto RequiredFile = "COMM-429.HEX";

void Confirm(TEvent& event, std::chrono::milliseconds timeout, const QString& success, const QString& failure)
{
    WaitPumping(SettleTime);
    if (event.WaitPumping(timeout, {}))
        AddStatusMessage(1, success);
    else
        AddStatusMessage(2, failure);
    event.Reset();
    WaitPumping(SettleTime);
}

} // namespace

std::optional<UploadFile> ProcessorOfFile(const QString& fileName)
{
    if (fileName.contains("COMM", Qt::CaseInsensitive))
        return UploadFile::CommFirmware;
    if (fileName.contains("CNTRL", Qt::CaseInsensitive))
        return UploadFile::ControlFirmware;
    return std::nullopt;
}

QString CommFirmwareObjection(float version, const QString& fileName)
{
    const QString name = fileName.toUpper();
    const QString needs = "This unit needs to be upgraded to Communication Version ";
    for (const Stopover& stopover : Stopovers) {
        if (version >= stopover.lowest && version <= stopover.highest) {
            return name == stopover.file
                       ? QString()
                       : needs + stopover.version + " ('" + stopover.file + "') before a higher version can be loaded.";
        }
    }
    return version >= RequiredVersion || name >= RequiredFile ? QString() : needs + "4.29 or higher.";
}

void SilenceUnit(const TOnlineUnit& unit)
{
    NamedEvents events;
    TLines& lines = unit.Owner().Lines();
    const UnitId id = unit.Entry()->Id();
    const QString name = '\'' + unit.Name() + '\'';

    events.UnitPollsRemoved.Reset();
    lines.Polling().Post({TM_REMOVE_UNIT_POLLS, 0, id});
    Confirm(events.UnitPollsRemoved, PollsTimeout, name + " register polling stopped.",
            "Could not stop register polling!");
    if (unit.State() != UnitState::Online)
        return;
    events.PortQueueCleared.Reset();
    lines.Port(unit.PortIndex()).Post({TM_CLEAR_PORT_QUEUE, id, 1});
    Confirm(events.PortQueueCleared, QueueTimeout, name + " Queue Emptied.", "Could not clear port queue!");
}

} // namespace telvo::manager
