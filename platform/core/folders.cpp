#include "platform/core/folders.h"

#include "platform/core/result.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace telvo {
namespace {

const QString& StartFolder()
{
    static const QString folder = QDir::currentPath();
    return folder;
}

// Taken before `main` runs: a program may change its working folder later.
[[maybe_unused]] const bool StartFolderIsKnown = !StartFolder().isEmpty();

void MakePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        throw Exception(QString("Cannot create %1: %2").arg(path, qt_error_string(errno)));

    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw Exception(QString("%1 is not a private folder of this user").arg(path));
}

} // namespace

QString ExecutableFolder()
{
    static const QString folder = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
    return folder;
}

QString ProgramFolder()
{
    const QString home = qEnvironmentVariable("TELVO_HOME");
    return home.isEmpty() ? ExecutableFolder() : QDir::cleanPath(QDir(StartFolder()).filePath(home));
}

QString RuntimeFolder()
{
    // Not under XDG_RUNTIME_DIR: programs started from the desktop and from a service must still meet.
    const QString canonical = QFileInfo(ProgramFolder()).canonicalFilePath();
    const QByteArray identity = QFile::encodeName(canonical.isEmpty() ? ProgramFolder() : canonical);
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16);
    QString folder = QString("/tmp/telvo-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(digest));
    MakePrivateFolder(folder);
    return folder;
}

} // namespace telvo
