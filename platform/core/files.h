#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <vector>

/// Reading and writing files. Every path goes through `ResolvePath`, and every error names the file
/// and the reason.
namespace telvo {

enum class FileMode {
    Keep,       ///< the old file's mode; the user's default for a new file
    Secret,     ///< for the owner alone (0600)
    Executable, ///< as `Keep`, and whoever may read it may run it
};

/// The whole of a regular file.
Result<QByteArray> ReadFile(const QString& path);

/// Creates or replaces a file in one step: after any failure, even of the power, it holds either the
/// old or the new contents. Its folder must exist. A link is followed, and a read-only file refused.
Result<> SaveFile(const QString& path, QByteArrayView contents, FileMode mode = FileMode::Keep);

/// `SaveFile` for contents that come piece by piece. Nothing changes under the file's name until
/// `Commit`, and a saver that ends without it leaves nothing behind.
class TFileSaver {
public:
    explicit TFileSaver(const QString& path, FileMode mode = FileMode::Keep);
    ~TFileSaver();
    TFileSaver(const TFileSaver&) = delete;
    TFileSaver& operator=(const TFileSaver&) = delete;

    /// Does nothing after a failure, which `Status` and `Commit` report.
    void Write(QByteArrayView bytes);
    /// The first failure so far, for a long job that would rather stop early.
    const Result<>& Status() const { return FStatus; }
    /// Puts the file in place. Call it once.
    Result<> Commit();

private:
    friend class TSaveGroup;

    /// Everything but the rename: the contents are on the disk beside the file.
    Result<> Prepare();
    /// The rename, after `Prepare`.
    Result<> PutInPlace();
    void Open(FileMode mode);
    void Flush();
    void Fail(const QString& reason);

    QString FPath;
    QFile FAside;
    bool FAsideExists = false;
    QByteArray FBuffer;
    Result<> FStatus;
};

/// Files that are one setting between them, such as an account and the file of its password: `Commit` replaces
/// all of them or none. Each is written beside its old self before any is put in place, and should a later one
/// fail then, those already replaced get their old contents back.
class TSaveGroup {
public:
    void Save(const QString& path, QByteArray contents, FileMode mode = FileMode::Keep);
    bool IsEmpty() const { return FFiles.empty(); }
    /// The first failure, naming its file; the group is empty afterwards.
    Result<> Commit();

private:
    struct File {
        QString path;
        QByteArray contents;
        FileMode mode;
    };
    std::vector<File> FFiles;
};

/// Adds to the end of a file, creating it when missing. What several processes append does not mix,
/// and a failure leaves no part of `bytes` behind.
Result<> AppendToFile(const QString& path, QByteArrayView bytes);

/// Saves a copy of `source` as `target`, replacing it in one step. The copy has the source's time
/// stamp; a copy of a program can be run, and a copy of a secret is one.
Result<> CopyFileTo(const QString& source, const QString& target);

/// Renames a file, replacing `target`; to another file system it is copied, then removed.
Result<> MoveFileTo(const QString& source, const QString& target);

/// Removes a file; one that is missing already is no failure.
Result<> RemoveFile(const QString& path);

/// Creates a folder with its missing parents; one that exists already is no failure.
Result<> MakeFolder(const QString& path);

} // namespace telvo
