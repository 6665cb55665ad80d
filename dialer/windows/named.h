#pragma once

#include <QString>

#include <utility>

namespace telvo::dialer {

/// A new control, for a layout to own.
template <typename Control, typename... Arguments>
Control* Named(const QString& name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)...);
    control->setObjectName(name);
    return control;
}

} // namespace telvo::dialer
