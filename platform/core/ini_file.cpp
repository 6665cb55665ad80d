#include "platform/core/ini_file.h"

#include "platform/core/file_names.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace telvo {
namespace {

QString RealFolderOf(const QString& path)
{
    const QFileInfo file(ResolvePath(path));
    return file.exists() ? file.canonicalPath() : file.absolutePath();
}

/// Puts what the file is to hold into `group`; nothing when the change leaves it as it is.
Result<> Merge(const TIniChange& change, TSaveGroup& group)
{
    auto document = LoadIni(change.path);
    if (!document)
        return document.Failure();
    const QByteArray before = document->ToBytes();
    change.change(*document);
    QByteArray after = document->ToBytes();
    if (after != before || change.mode != FileMode::Keep || !FileExists(change.path))
        group.Save(change.path, std::move(after), change.mode);
    return {};
}

} // namespace

QString SettingsPath()
{
    return ProgramFile("telvo.ini");
}

Result<TIniDocument> LoadIni(const QString& path)
{
    if (!QFileInfo::exists(ResolvePath(path)))
        return TIniDocument();
    const auto text = ReadFile(path);
    if (!text)
        return text.Failure();
    return TIniDocument(*text);
}

TIniDocument ReadIni(const QString& path)
{
    return LoadIni(path).ValueOr({});
}

Result<> UpdateIni(const QString& path, const std::function<void(TIniDocument&)>& change, FileMode mode)
{
    return UpdateIniFiles({{path, change, mode}});
}

Result<> UpdateIniFiles(const std::vector<TIniChange>& changes, TSaveGroup others)
{
    // The lock is on the folder: the file itself is replaced by every save, and a lock file would be litter.
    // Folders are taken in the order of their names, so that two writers of the same ones cannot wait on each other.
    std::map<QString, QString> folders; // to the first file named in each
    for (const TIniChange& change : changes)
        folders.emplace(RealFolderOf(change.path), change.path);
    std::vector<int> locks;
    const auto closer = qScopeGuard([&locks] {
        for (const int folder : locks)
            ::close(folder);
    });
    for (const auto& [path, file] : folders) {
        const int folder = ::open(QFile::encodeName(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            const QString reason = qt_error_string(errno);
            return Error{QString("Cannot save %1: %2").arg(file, reason)};
        }
        locks.push_back(folder);
        // A network share that has no such locks is written without one.
        while (::flock(folder, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    for (const TIniChange& change : changes) {
        if (const Result<> merged = Merge(change, others); !merged)
            return merged;
    }
    return others.Commit();
}

} // namespace telvo
