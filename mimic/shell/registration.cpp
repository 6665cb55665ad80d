#include "mimic/shell/registration.h"

#include "mimic/controls/containers.h"
#include "mimic/designer/builder_tools.h"
#include "mimic/dynamic/dynamic_components.h"
#include "mimic/instruments/instrument.h"
#include "mimic/media/media_components.h"
#include "mimic/points/data_points.h"
#include "mimic/script/component/script.h"
#include "mimic/symbols/symbol.h"

namespace telvo::mimic {

void RegisterScreenClasses()
{
    RegisterControls();
    RegisterDataPoints();
    RegisterDynamicComponents();
    RegisterScript();
    RegisterSymbols();
    RegisterInstruments();
    RegisterMedia();
}

std::unique_ptr<TDesignTools> CreateDesignTools(TWorkbench& workbench)
{
    return std::make_unique<TBuilderTools>(workbench);
}

} // namespace telvo::mimic
