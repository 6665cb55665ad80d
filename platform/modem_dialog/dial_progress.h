#pragma once

#include "platform/core/result.h"
#include "platform/modem/redialer.h"

class QWidget;

namespace telvo {

/// Dials under the modal window "Dial Progress", where the operator can cancel. Succeeds when the modem is connected;
/// otherwise it is idle again, and the error says why the last attempt failed.
Result<> DialWithProgress(QWidget* parent, TModem& modem, const DialPlan& plan);

} // namespace telvo
