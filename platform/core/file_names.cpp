#include "platform/core/file_names.h"

#include "platform/core/folders.h"
#include "platform/core/text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace telvo {
namespace {

bool IsSeparator(QChar character)
{
    return character == '/' || character == '\\';
}

QString WithSlashes(QString path)
{
    return path.replace('\\', '/');
}

QStringList NamesIn(const QString& folder)
{
    return QDir(folder.isEmpty() ? "." : folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool IsOfKind(const QFileInfo& entry, EntryKind kind)
{
    if (kind == EntryKind::Any)
        return entry.exists();
    return kind == EntryKind::File ? entry.isFile() : entry.isDir();
}

/// `folder` is resolved already, and is empty or ends in a slash.
std::optional<QString> ExistingName(const QString& folder, const QString& name, EntryKind kind)
{
    if (IsOfKind(QFileInfo(folder + name), kind))
        return name;
    for (const QString& candidate : NamesIn(folder)) {
        if (SameText(candidate, name) && IsOfKind(QFileInfo(folder + candidate), kind))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> ExistingBinaryName(const QString& folder, const QString& name)
{
    const QString extension = ExtensionOf(name).toLower();
    if (extension != ".exe" && extension != ".dll")
        return std::nullopt;
    const QString stem = WithExtension(name, {});
    return ExistingName(folder, extension == ".exe" ? stem : "lib" + stem + ".so", EntryKind::File);
}

/// Backtracks to the last star only, so no pattern takes more than quadratic time.
bool Fits(const QString& name, const QString& pattern)
{
    qsizetype at = 0;
    qsizetype next = 0;
    qsizetype star = -1;
    qsizetype starEnd = 0;
    while (at < name.size()) {
        if (next < pattern.size() && pattern[next] == '*') {
            star = next++;
            starEnd = at;
        } else if (next < pattern.size() && (pattern[next] == '?' || pattern[next] == name[at])) {
            ++next;
            ++at;
        } else if (star >= 0) {
            next = star + 1;
            at = ++starEnd;
        } else {
            return false;
        }
    }
    return std::all_of(pattern.begin() + next, pattern.end(), [](QChar rest) { return rest == '*'; });
}

} // namespace

QString ResolvePath(const QString& path, EntryKind kind)
{
    QString given = WithSlashes(path);
    if (IsOfKind(QFileInfo(given), kind))
        return given;

    QStringList folders = given.split('/');
    const QString last = folders.takeLast();
    QString folder = given.startsWith('/') ? "/" : "";
    for (const QString& name : folders) {
        if (!name.isEmpty())
            folder += ExistingName(folder, name, EntryKind::Folder).value_or(name) + '/';
    }
    if (last.isEmpty())
        return folder;
    if (const auto name = ExistingName(folder, last, kind))
        return folder + *name;
    return folder + (kind == EntryKind::Folder ? last : ExistingBinaryName(folder, last).value_or(last));
}

bool FileExists(const QString& path)
{
    return QFileInfo(ResolvePath(path, EntryKind::File)).isFile();
}

bool FolderExists(const QString& path)
{
    return QFileInfo(ResolvePath(path, EntryKind::Folder)).isDir();
}

QString ProgramFile(const QString& name)
{
    return ResolvePath(name.startsWith('/') ? name : JoinPath(ProgramFolder(), name));
}

std::optional<QString> FindProgram(const QString& name)
{
    QString sought = WithSlashes(name);
    if (const QString home = ProgramFolder() + '/'; sought.startsWith(home))
        sought = sought.mid(home.size());

    const QStringList folders =
        sought.startsWith('/') ? QStringList{QString()} : QStringList{ProgramFolder(), ExecutableFolder()};
    for (const QString& folder : folders) {
        for (const char* extension : {"", ".exe"}) {
            const QString path = ResolvePath(JoinPath(folder, sought + extension), EntryKind::File);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}

bool MatchesWildcard(const QString& name, const QString& pattern)
{
    const bool lacksOnlyTheDot = pattern.endsWith(".*") && !name.contains('.');
    return Fits(name.toCaseFolded(), (lacksOnlyTheDot ? pattern.chopped(2) : pattern).toCaseFolded());
}

QStringList FindFiles(const QString& pattern, EntryKind kind)
{
    const QString folder = ResolvePath(FolderOf(pattern));
    const QString wanted = FileNameOf(pattern);
    QStringList paths;
    for (const QString& name : NamesIn(folder)) {
        const bool hidden = name.startsWith('.') && !wanted.startsWith('.');
        if (!hidden && MatchesWildcard(name, wanted) && IsOfKind(QFileInfo(folder + name), kind))
            paths << folder + name;
    }
    paths.sort(Qt::CaseInsensitive);
    return paths;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    const QString tail = !name.isEmpty() && IsSeparator(name.front()) ? name.mid(1) : name;
    return IsSeparator(folder.back()) ? folder + tail : folder + '/' + tail;
}

QString FolderOf(const QString& path)
{
    return path.left(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

QString FileNameOf(const QString& path)
{
    return path.mid(FolderOf(path).size());
}

QString ExtensionOf(const QString& path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString WithExtension(const QString& path, const QString& extension)
{
    return path.chopped(ExtensionOf(path).size()) + extension;
}

} // namespace telvo
