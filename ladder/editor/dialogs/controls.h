#pragma once

#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

#include <QString>

#include <utility>

namespace telvo::ladder {

/// Creates a control and gives it its object name.
template <typename Control, typename... Arguments>
Control* Named(const QString& name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)...);
    control->setObjectName(name);
    return control;
}

/// A beep and a message.
inline void Complain(QWidget* parent, const QString& text)
{
    Beep();
    ShowMessage(parent, text);
}

} // namespace telvo::ladder
