#pragma once

#include "manager/base/core/port_settings.h"

#include <QStringList>

namespace telvo::manager {

/// What a unit would connect through. The windows differ in their word for a `direct` line.
inline QString PortKind(const TPortSettings& port, const QString& direct)
{
    if (!port.enabled)
        return "*disabled*";
    return QStringList{direct, "Phone Modem", "Radio Modem"}.value(static_cast<int>(port.type), "-error-");
}

} // namespace telvo::manager
