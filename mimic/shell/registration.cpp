#include "mimic/shell/registration.h"

#include "mimic/controls/containers.h"
#include "mimic/points/data_points.h"

namespace telvo::mimic {

void RegisterScreenClasses()
{
    RegisterControls();
    RegisterDataPoints();
}

std::unique_ptr<TDesignTools> CreateDesignTools(TWorkbench& /*workbench*/)
{
    return std::make_unique<TDesignTools>();
}

} // namespace telvo::mimic
