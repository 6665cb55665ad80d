#include "platform/core/ini_file.h"

#include "platform/core/file_names.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace telvo {
namespace {

QString RealFolderOf(const QString& path)
{
    const QFileInfo file(ResolvePath(path));
    return file.exists() ? file.canonicalPath() : file.absolutePath();
}

Result<> Merge(const QString& path, const std::function<void(TIniDocument&)>& change, FileMode mode)
{
    auto document = LoadIni(path);
    if (!document)
        return document.Failure();
    const QByteArray before = document->ToBytes();
    change(*document);
    const QByteArray after = document->ToBytes();
    if (after == before && mode == FileMode::Keep && FileExists(path))
        return {};
    return SaveFile(path, after, mode);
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
    // The lock is on the folder: the file itself is replaced by every save, and a lock file would be litter.
    const int folder = ::open(QFile::encodeName(RealFolderOf(path)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        const QString reason = qt_error_string(errno);
        return Error{QString("Cannot save %1: %2").arg(path, reason)};
    }
    const auto closer = qScopeGuard([folder] { ::close(folder); });
    // A network share that has no such locks is written without one.
    while (::flock(folder, LOCK_EX) != 0 && errno == EINTR) {
    }
    return Merge(path, change, mode);
}

} // namespace telvo
