#include "platform/messages/detail/window_listing.h"

#include "platform/core/folders.h"
#include "platform/core/result.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>

namespace telvo::messages {
namespace {

/// The file's text while its owner lives. A dead owner's file is removed.
std::optional<QString> ReadIfHeld(const QString& path)
{
    for (;;) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        if (::flock(file.handle(), LOCK_SH | LOCK_NB) != 0)
            return QString::fromUtf8(file.readAll());

        // Without a name left, the file was replaced since it was opened: read the new one.
        struct stat status {};
        if (::fstat(file.handle(), &status) != 0 || status.st_nlink > 0) {
            file.remove();
            return std::nullopt;
        }
    }
}

} // namespace

TWindowListing::TWindowListing(WindowHandle handle)
    : FPath(QFile::encodeName(QString("%1/%2.window").arg(RuntimeFolder()).arg(handle)))
{
}

TWindowListing::~TWindowListing()
{
    ::unlink(FPath.constData());
}

void TWindowListing::Write(const QString& className, const QString& caption)
{
    // Locked and filled before it gets its name, so a reader never takes it for dead or sees half of it.
    const QByteArray draft = FPath + ".new";
    const QByteArray text = (className + '\n' + caption).toUtf8();
    TFileDescriptor file(::open(draft.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 ||
        ::write(file.Get(), text.constData(), text.size()) != text.size() ||
        ::rename(draft.constData(), FPath.constData()) != 0) {
        const QString reason = qt_error_string(errno);
        throw Exception(QString("Cannot write %1: %2").arg(QFile::decodeName(FPath), reason));
    }
    FLockedFile = std::move(file);
}

std::vector<ListedWindow> TWindowListing::ReadAll()
{
    std::vector<ListedWindow> windows;
    for (const QFileInfo& file : QDir(RuntimeFolder()).entryInfoList({"*.window"}, QDir::Files)) {
        if (const auto text = ReadIfHeld(file.filePath()))
            windows.push_back({file.baseName().toInt(), text->section('\n', 0, 0), text->section('\n', 1)});
    }
    return windows;
}

} // namespace telvo::messages
