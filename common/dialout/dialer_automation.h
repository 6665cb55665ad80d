#pragma once

#include "common/dialout/telvo_dialer.h"
#include "platform/automation/automation_server.h"
#include "platform/core/result.h"

#include <memory>

namespace telvo::dialer {

/// Creates the server's object, first starting Ringhost when it is not running. The server ends when its last
/// object is destroyed. No call pumps, so an alarm's id is in hand before any message about it is handled.
Result<std::unique_ptr<ITelvoDialer>> CoTelvoDialer();

/// The server's side: passes a client's calls on to `dialer`.
std::unique_ptr<TAutomationObject> DispatchTo(std::unique_ptr<ITelvoDialer> dialer);

} // namespace telvo::dialer
