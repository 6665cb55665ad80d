#include "platform/core/files.h"

#include "platform/core/file_names.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace telvo {
namespace {

constexpr mode_t DefaultMode = 0666;
constexpr mode_t SecretMode = 0600;
constexpr mode_t ReadBits = 0444;
constexpr mode_t AccessBits = 0777;
constexpr qint64 BlockSize = qint64(32) * 1024;
constexpr auto NotAFile = "It is not a file";

Error Cannot(const char* verb, const QString& path, const QString& reason = qt_error_string(errno))
{
    return {QString("Cannot %1 %2: %3").arg(verb, path, reason)};
}

/// Pipes and devices are refused: opening or reading one may never end.
Result<> OpenToRead(QFile& file)
{
    if (const QFileInfo info(file); info.exists() && !info.isFile())
        return Cannot("read", file.fileName(), NotAFile);
    if (!file.open(QIODevice::ReadOnly))
        return Cannot("read", file.fileName(), file.errorString());
    return {};
}

bool WriteAll(int descriptor, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written >= 0)
            bytes = bytes.sliced(written);
        else if (errno != EINTR)
            return false;
    }
    return true;
}

/// Gives a new file the owner and mode that it should have in place of `old`, which may be null.
bool Inherit(int descriptor, const struct stat* old, FileMode mode)
{
    struct stat created {};
    if (::fstat(descriptor, &created) != 0)
        return false;
    // Only root may give a file away; anybody else keeps at least its group where that is allowed.
    if (old && ::fchown(descriptor, old->st_uid, old->st_gid) != 0)
        std::ignore = ::fchown(descriptor, created.st_uid, old->st_gid);

    mode_t wanted = mode == FileMode::Secret ? SecretMode : (old ? old : &created)->st_mode & AccessBits;
    if (mode == FileMode::Executable)
        wanted |= (wanted & ReadBits) >> 2;
    // Memory sticks and network shares may have no modes to set.
    return ::fchmod(descriptor, wanted) == 0 || errno == EPERM || errno == ENOTSUP;
}

/// Makes a rename last. Its failure is not reported: the new file is in place by then.
void SyncFolderOf(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

FileMode ModeOfCopy(const struct stat& source)
{
    if (source.st_mode & S_IXUSR)
        return FileMode::Executable;
    return source.st_mode & (S_IRWXG | S_IRWXO) ? FileMode::Keep : FileMode::Secret;
}

} // namespace

Result<QByteArray> ReadFile(const QString& path)
{
    QFile file(ResolvePath(path));
    if (const auto opened = OpenToRead(file); !opened)
        return opened.Failure();
    QByteArray contents = file.readAll();
    if (file.error() != QFile::NoError)
        return Cannot("read", file.fileName(), file.errorString());
    return contents;
}

Result<> SaveFile(const QString& path, QByteArrayView contents, FileMode mode)
{
    TFileSaver saver(path, mode);
    saver.Write(contents);
    return saver.Commit();
}

TFileSaver::TFileSaver(const QString& path, FileMode mode) : FPath(ResolvePath(path))
{
    if (const QFileInfo info(FPath); info.isSymLink())
        FPath = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    Open(mode);
}

TFileSaver::~TFileSaver()
{
    if (FAsideExists)
        FAside.remove();
}

void TFileSaver::Open(FileMode mode)
{
    const QByteArray name = QFile::encodeName(FPath);
    struct stat old {};
    const bool replaces = ::stat(name, &old) == 0;
    if (FileNameOf(FPath).isEmpty() || (replaces && !S_ISREG(old.st_mode)))
        return Fail(NotAFile);
    if (replaces && ::access(name, W_OK) != 0 && errno != ETXTBSY)
        return Fail(qt_error_string(errno));

    // Private from the first moment, or somebody could open it before its mode is set.
    constexpr auto OpenMode = QIODevice::WriteOnly | QIODevice::NewOnly;
    FAside.setFileName(FolderOf(FPath) + ".saving-" + QUuid::createUuid().toString(QUuid::Id128));
    FAsideExists = replaces || mode == FileMode::Secret ? FAside.open(OpenMode, QFile::ReadOwner | QFile::WriteOwner)
                                                        : FAside.open(OpenMode);
    if (!FAsideExists)
        return Fail(FAside.errorString());
    if (!Inherit(FAside.handle(), replaces ? &old : nullptr, mode))
        Fail(qt_error_string(errno));
}

void TFileSaver::Fail(const QString& reason)
{
    FStatus = Cannot("save", FPath, reason);
}

void TFileSaver::Write(QByteArrayView bytes)
{
    FBuffer.append(bytes);
    if (FBuffer.size() >= BlockSize)
        Flush();
}

void TFileSaver::Flush()
{
    // Not through QFile, which loses the reason when a disk fills in the middle of a write.
    if (FStatus && !WriteAll(FAside.handle(), FBuffer))
        Fail(qt_error_string(errno));
    FBuffer.clear();
}

Result<> TFileSaver::Commit()
{
    if (const Result<> prepared = Prepare(); !prepared)
        return prepared;
    return PutInPlace();
}

Result<> TFileSaver::Prepare()
{
    Flush();
    if (FStatus && ::fsync(FAside.handle()) != 0)
        Fail(qt_error_string(errno));
    FAside.close();
    return FStatus;
}

Result<> TFileSaver::PutInPlace()
{
    if (FStatus && ::rename(QFile::encodeName(FAside.fileName()), QFile::encodeName(FPath)) != 0)
        Fail(qt_error_string(errno));
    if (FStatus) {
        FAsideExists = false;
        SyncFolderOf(FPath);
    }
    return FStatus;
}

void TSaveGroup::Save(const QString& path, QByteArray contents, FileMode mode)
{
    FFiles.push_back({path, std::move(contents), mode});
}

Result<> TSaveGroup::Commit()
{
    const std::vector<File> files = std::exchange(FFiles, {});
    std::vector<std::unique_ptr<TFileSaver>> savers;
    // What each file held, to put back; none for a file that is new.
    std::vector<std::optional<QByteArray>> olds;
    for (const File& file : files) {
        auto& saver = savers.emplace_back(std::make_unique<TFileSaver>(file.path, file.mode));
        saver->Write(file.contents);
        if (const Result<> prepared = saver->Prepare(); !prepared)
            return prepared;
        std::optional<QByteArray>& old = olds.emplace_back();
        if (QFileInfo::exists(saver->FPath)) {
            Result<QByteArray> contents = ReadFile(saver->FPath);
            if (!contents)
                return contents.Failure();
            old = std::move(*contents);
        }
    }
    for (std::size_t placed = 0; placed < savers.size(); ++placed) {
        if (const Result<> put = savers[placed]->PutInPlace(); !put) {
            for (std::size_t back = placed; back-- > 0;) {
                const QString& path = savers[back]->FPath;
                std::ignore = olds[back] ? SaveFile(path, *olds[back]) : RemoveFile(path);
            }
            return put;
        }
    }
    return {};
}

Result<> AppendToFile(const QString& path, QByteArrayView bytes)
{
    const QString resolved = ResolvePath(path);
    const int file =
        ::open(QFile::encodeName(resolved), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, DefaultMode);
    if (file < 0)
        return Cannot("write", resolved);
    const auto closer = qScopeGuard([file] { ::close(file); });

    // Under the lock nobody else's bytes can follow ours, so a partial write can be cut off again.
    while (::flock(file, LOCK_EX) != 0 && errno == EINTR) {
    }
    const off_t oldSize = ::lseek(file, 0, SEEK_END);
    if (WriteAll(file, bytes))
        return {};
    Error error = Cannot("write", resolved);
    std::ignore = ::ftruncate(file, oldSize);
    return error;
}

Result<> CopyFileTo(const QString& source, const QString& target)
{
    QFile from(ResolvePath(source));
    if (auto opened = OpenToRead(from); !opened)
        return opened;
    struct stat status {};
    if (::fstat(from.handle(), &status) != 0)
        return Cannot("read", from.fileName());

    TFileSaver saver(target, ModeOfCopy(status));
    while (saver.Status() && !from.atEnd()) {
        const QByteArray block = from.read(BlockSize);
        if (block.isEmpty() || from.error() != QFile::NoError)
            return Cannot("read", from.fileName(), from.errorString());
        saver.Write(block);
    }
    if (auto saved = saver.Commit(); !saved)
        return saved;
    const std::array times{status.st_atim, status.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(ResolvePath(target)), times.data(), 0);
    return {};
}

Result<> MoveFileTo(const QString& source, const QString& target)
{
    const QString from = ResolvePath(source);
    const QString to = ResolvePath(target);
    if (::rename(QFile::encodeName(from), QFile::encodeName(to)) == 0) {
        SyncFolderOf(to);
        return {};
    }
    if (const int error = errno; error != EXDEV)
        return Cannot("move", from + " to " + to, qt_error_string(error));
    if (auto copied = CopyFileTo(from, to); !copied)
        return copied;
    return RemoveFile(from);
}

Result<> RemoveFile(const QString& path)
{
    const QString resolved = ResolvePath(path);
    if (::unlink(QFile::encodeName(resolved)) != 0 && errno != ENOENT)
        return Cannot("remove", resolved);
    return {};
}

Result<> MakeFolder(const QString& path)
{
    const QString resolved = ResolvePath(path, EntryKind::Folder);
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(resolved).toStdString(), error);
    if (error)
        return Cannot("create", resolved, qt_error_string(error.value()));
    return {};
}

} // namespace telvo
