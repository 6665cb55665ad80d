#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// File names as settings, tables and scripts spell them: with `\` or `/`, and in any letter case.
/// The functions of the platform layer resolve the paths they are given; call `ResolvePath` before
/// handing a stored path to Qt or another library.
namespace telvo {

enum class EntryKind { File, Folder, Any };

/// The path by which the file system knows `path`.
///
/// Each name is replaced by the existing one that differs only in case; an exact match wins. A last
/// name `X.exe` also finds the file `X`, and `X.dll` finds `libX.so`. Names that do not exist stay as
/// given, so the result also serves to create a file. A closing separator is kept, and a relative
/// path stays relative.
///
/// Programs have no extension here, so the program `ladder` may lie beside a folder `Ladder`. A name
/// that a separator follows finds only a folder, and the last name only an entry of `kind`.
QString ResolvePath(const QString& path, EntryKind kind = EntryKind::Any);

bool FileExists(const QString& path);
bool FolderExists(const QString& path);

/// The resolved path of `name` in the program folder; an absolute `name` is only resolved.
QString ProgramFile(const QString& name);

/// Seeks one of the suite's programs or libraries ("histview.exe", "TelvoLib.dll") in the program
/// folder, then beside the running executable. A path into the program folder is sought in both
/// places too; any other absolute path only where it says.
std::optional<QString> FindProgram(const QString& name);

/// Whether `name` fits `pattern`, whatever the case. `*` is any run of characters and `?` any one;
/// a closing `.*` also fits a name without a dot.
bool MatchesWildcard(const QString& name, const QString& pattern);

/// The paths that fit `pattern`, whose last name may hold wildcards, in the order of their names.
/// Names that begin with a dot are hidden, unless the pattern's does too.
QStringList FindFiles(const QString& pattern, EntryKind kind = EntryKind::File);

// The rest work on the text alone.

/// `folder` and `name` with one separator between them; just `name` when `folder` is empty.
QString JoinPath(const QString& folder, const QString& name);

/// Everything up to and including the last separator; empty when there is none.
QString FolderOf(const QString& path);

/// Everything after the last separator.
QString FileNameOf(const QString& path);

/// The file name's extension with its dot; empty when there is none.
QString ExtensionOf(const QString& path);

/// `path` with `extension`, which is empty or begins with a dot, in place of its own.
QString WithExtension(const QString& path, const QString& extension);

} // namespace telvo
