#pragma once

#include "manager/base/core/private_messages.h"

#include <QString>

namespace telvo::manager {

/// What a serial line's error code means.
QString CommErrorText(MessageParam code);

/// Logs a WM_PORT_ERROR, whose lParam is `detail`.
void LogPortError(PortErrorParam report, MessageParam detail);

} // namespace telvo::manager
