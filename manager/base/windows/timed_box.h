#pragma once

#include "manager/base/core/message_box.h"

namespace telvo::manager {

/// The presenter for a `TMessageBoxHost`: a modal box above all windows. One that is dismissed without a button gives
/// `Cancel` if it has that button, else `Ok`, as does one that times out.
BoxResult PresentMessageBox(const MessageBoxRequest& request);

} // namespace telvo::manager
