#pragma once

#include "mimic/model/persistent.h"

#include <QIcon>

namespace telvo::mimic {

/// The icon that the class registered, else the designer's own for it, else a small picture of such a control.
QIcon IconOfClass(const TClass& type);

} // namespace telvo::mimic
