#pragma once

// "7000.ini" in a unit's directory: its screens' positions, its remembered logons and the like.
// Without a directory, a section or a key nothing is written, and the fallback is read. A failed write is logged.

#include <QPoint>
#include <QSize>
#include <QStringList>

namespace telvo::manager {

/// The directory of a unit for which none could be made.
inline constexpr auto UnknownUnitDir = "UNKNOWN";

/// False for an empty name and for `UnknownUnitDir`, which must never be taken for paths.
bool IsUnitDir(const QString& unitDir);

int ReadUnitIniInteger(const QString& unitDir, const QString& section, const QString& key, int fallback);
void WriteUnitIniInteger(const QString& unitDir, const QString& section, const QString& key, int value);

bool ReadUnitIniBool(const QString& unitDir, const QString& section, const QString& key, bool fallback);
void WriteUnitIniBool(const QString& unitDir, const QString& section, const QString& key, bool value);

void SaveFormPosition(const QString& unitDir, const QString& section, QPoint position);
/// `current` stands in for what is not stored. A coordinate that is off the screen becomes 0.
QPoint LoadFormPosition(const QString& unitDir, const QString& section, QPoint current, QSize screen);

/// The lines of "cvar.dat" in a unit's directory, which name its C variables. None when it cannot be read.
QStringList ReadCVariableNames(const QString& unitDir);

} // namespace telvo::manager
