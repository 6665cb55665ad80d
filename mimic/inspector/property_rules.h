#pragma once

#include "mimic/model/component.h"

// Which properties the inspector lists, and what it says of them. Names are compared whatever their letter case.

namespace telvo::mimic {

/// Whether the inspector lists a property of `component`, or of one of its parts. Follows the advanced option.
bool FilterProperty(const TComponent& component, const QString& name);
bool IsReadOnlyProperty(const QString& name);
/// Whether the operator may not give the property this value, although the component itself may.
bool IsValueRefused(const TComponent& component, const QString& name, const QString& text);

/// The name that is shown.
QString AliasOf(const QString& name);
/// One line; empty for most properties.
QString HelpOf(const QString& name);

} // namespace telvo::mimic
