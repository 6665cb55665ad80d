#pragma once

#include "mimic/editors/design_registry.h"

namespace telvo::mimic {

/// The property's registered editor, completed with what goes for its kind. `text` is always there.
PropertyEditor EditorOf(const TClass& type, const Property& property);
/// Edits one member of a set as True or False.
PropertyEditor SetMemberEditor(int bit);

} // namespace telvo::mimic
