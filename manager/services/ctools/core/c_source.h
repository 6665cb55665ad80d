#pragma once

// The source text of a unit's C program, and what is kept of it in the unit's directory.

#include "platform/core/result.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace telvo::manager {

inline constexpr qsizetype MaxCSourceSize = 32768;

/// The global variables, which stand before the first "{", in the order of the unit's table: one name for each element
/// of an array, the last index running fastest. Names beyond that table are left out. Nothing without a "{".
/// `reached` is told of each character's position.
std::optional<QStringList> ParseVariables(const QString& source, const std::function<void(qsizetype)>& reached = {});

/// The words of the language, and those by which a program names data points.
QStringList CKeywords();
/// A data point as a program names it: "Input,0,3" for "I,0,3".
QString CNameOfPoint(const QString& uafText);

/// Empty when nothing was uploaded from here.
QString ReadLastCSource(const QString& unitDir);
/// Writes "cvar.dat" and "last.dat". A unit without a directory keeps nothing.
Result<> KeepCSource(const QString& unitDir, const QString& source, const QStringList& variables);

} // namespace telvo::manager
