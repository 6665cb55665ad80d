#pragma once

#include <QString>

/// Names that come from a server, in a manifest or an archive.
namespace telvo::upgrader {

/// Whether a relative folder stays inside the one it starts from: no root, no drive and no "..". It may be empty.
bool IsSafeFolder(const QString& path);

/// Whether a file name names a file, and one that stays inside its folder.
bool IsSafeFileName(const QString& name);

/// The file that `path` stands for. One that does not exist yet is named as this system names it: "x.exe" is "x",
/// and "X.dll" is "libX.so".
QString InstalledPath(const QString& path);

} // namespace telvo::upgrader
