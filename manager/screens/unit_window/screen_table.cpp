#include "manager/screens/unit_window/screen_table.h"

#include "manager/screens/alarms/alarm_screen.h"
#include "manager/screens/destinations/destinations_screen.h"
#include "manager/screens/diagnostics/diagnostic_screens.h"
#include "manager/screens/gasflow/flow_screen.h"
#include "manager/screens/inspector/map_screen.h"
#include "manager/screens/io/io_screen.h"
#include "manager/screens/logging/datalog_screen.h"
#include "manager/screens/logging/display_screen.h"
#include "manager/screens/pid/pid_screen.h"
#include "manager/screens/programs/control_screen.h"
#include "manager/screens/programs/flash_screen.h"
#include "manager/screens/reporting/reporting_screen.h"
#include "manager/screens/system/system_screen.h"
#include "manager/screens/unit_window/name_error.h"
#include "manager/screens/variables/variables_screen.h"
#include "manager/screens/voice/voice_screen.h"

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

        {IO, "I/O Points", ClientTop, Make<TfrmTelvoIO>},
        {Datalog, "Histview Setup", Below, Make<TfrmTelvoDatalog>},
        {Display, "Display Include List", Below, Make<TfrmTelvoDisplay>},

        {Processors, "Processor Info.", Below, Make<TfrmTelvoProcessors>},
        {Motherboard, "Motherboard Information", Own, Make<TfrmTelvoMotherboard>},
        {ModuleInfo, "Module Information", Own, Make<TfrmTelvoModuleInfo>},
        {RegisterMap, "Registers", ClientTop, Make<TfrmTelvoMap>},

        {Flash, "Flash Upgrade", Below, Make<TfrmTelvoFlash>},

        {Control, "Control", Own, Make<TfrmTelvoControl>},
        {Variables, "Variables", Own, Make<TfrmTelvoVars>},

        {Pid, "PID Setup", Own, Make<TfrmTelvoPID>},
        {GasFlow, "Flow Rate Setup", Own, Make<TfrmTelvoFlow>},

        {Voice, "Voice Setup", Own, Make<TfrmTelvoVoice>},

        {WebStatus, "Web Status Setup", Below, {}},
    };
    return *std::ranges::find(rows, kind, &ScreenRow::kind);
}

} // namespace telvo::manager
