#include "manager/screens/frame/module_kinds.h"

#include <algorithm>
#include <iterator>

namespace telvo::manager {

const char* const InputsPicture =
    "<rect x='13' y='3' width='8' height='18' rx='1' fill='#2e9e4f'/><path d='M2 12h9M7 8l4 4-4 4'/>";
const char* const RelaysPicture = "<path d='M1 16h5l11-8M19 16h4'/><circle cx='6' cy='16' r='2.5' fill='#d6453d'/>"
                                  "<circle cx='18' cy='16' r='2.5' fill='#d6453d'/>";

const ModuleKind* FindModuleKind(int type)
{
    static const ModuleKind kinds[] = {
        {UniversalInputs, "8 Univ. Inputs", "8 Universal Inputs", InputsPicture},
        {ThermocoupleInputs, "Thermocouple", "Thermocouple",
         "<path d='M10 14V5a2 2 0 0 1 4 0v9a4 4 0 1 1-4 0z' fill='#d6453d'/>"},
        {PulseInputs, "Pulse Count", "Pulse Count", "<path d='M2 18h4V6h5v12h5V6h6' stroke='#2f7fd1'/>"},
        {HoneywellInputs, "Honeywell", "Honeywell", nullptr},
        {RelayOutputs, "8 Relay Outputs", "8 Relay Outputs", RelaysPicture},
        {AnalogOutputs, "4 Analog Outputs", "4 Analog Outputs",
         "<path d='M2 12c3-11 7-11 10 0s7 11 10 0' stroke='#d6453d'/>"},
        {Annunciator, "Annunciator", "Annunciator",
         "<path d='M3 5h18v14H3z' fill='#f2b632'/><path d='M3 12h18M9 5v14M15 5v14'/>"},
    };
    const auto* found = std::ranges::find(kinds, type, &ModuleKind::type);
    return found == std::end(kinds) ? nullptr : found;
}

const char* ModuleTypeName(int type)
{
    const ModuleKind* kind = FindModuleKind(type);
    return kind ? kind->shortName : "Unused";
}

} // namespace telvo::manager
