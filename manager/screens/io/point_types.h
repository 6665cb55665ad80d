#pragma once

// Which types an I/O point can take, and which settings each type has.

#include "manager/link/registers/value_texts.h"

#include <QList>

#include <optional>

namespace telvo::manager {

/// What the operator can choose for a row (0..7) of a module. None for a row that has nothing to set up.
QList<PointType> TypeChoices(int moduleType, int row);
/// Of a type that is among the choices.
QString TypeChoiceText(PointType type);

/// The code of the only unit label that suits the type, if there is one.
std::optional<int> FixedLabelOf(PointType type);
bool HasExtremes(PointType type);
bool HasScalingTable(PointType type);
bool HasCalibration(PointType type, int row);

} // namespace telvo::manager
