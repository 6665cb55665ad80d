#include "manager/services/logs/windows/log_downloads.h"

#include "manager/shell/app/manager.h"
#include "manager/shell/app/wiring/wiring.h"

namespace telvo::manager {

void WireLogDownloads(TManager& manager)
{
    manager.Add<TLogService>(manager.Units());
}

} // namespace telvo::manager
