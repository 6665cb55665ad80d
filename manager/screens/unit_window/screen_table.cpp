#include "manager/screens/unit_window/screen_table.h"

#include "manager/screens/alarms/alarm_screen.h"
#include "manager/screens/destinations/destinations_screen.h"
#include "manager/screens/programs/control_screen.h"
#include "manager/screens/programs/flash_screen.h"
#include "manager/screens/reporting/reporting_screen.h"
#include "manager/screens/system/system_screen.h"
#include "manager/screens/unit_window/name_error.h"

#include <algorithm>

namespace telvo::manager {
namespace {

template <typename Screen>
TUnitScreen* Make(const ScreenContext& context)
{
    return new Screen(context);
}

} // namespace

const ScreenRow& RowOf(ScreenKind kind)
{
    using enum ScreenKind;
    using enum Placement;
    static const ScreenRow rows[] = {
        {System, "System Programming", ClientTop, Make<TfrmTelvoSystem>},
        {Alarms, "Alarms", ClientTop, Make<TfrmTelvoAlarm>},
        {Destinations, "Dialout Destinations", ClientTop, Make<TfrmTelvoDest>},
        {Reporting, "Report Setup", Own, Make<TfrmTelvoReporting>},
        {NameError, {}, Below, Make<TfrmTelvoNameChange>},

        {IO, "I/O Points", ClientTop, {}},
        {Datalog, "Histview Setup", Below, {}},
        {Display, "Display Include List", Below, {}},

        {Processors, "Processor Info.", Below, {}},
        {Motherboard, "Motherboard Information", Own, {}},
        {ModuleInfo, "Module Information", Own, {}},
        {RegisterMap, "Registers", ClientTop, {}},

        {Flash, "Flash Upgrade", Below, Make<TfrmTelvoFlash>},

        {Control, "Control", Own, Make<TfrmTelvoControl>},
        {Variables, "Variables", Own, {}},

        {Pid, "PID Setup", Own, {}},
        {GasFlow, "Flow Rate Setup", Own, {}},

        {Voice, "Voice Setup", Own, {}},

        {WebStatus, "Web Status Setup", Below, {}},
    };
    return *std::ranges::find(rows, kind, &ScreenRow::kind);
}

} // namespace telvo::manager
