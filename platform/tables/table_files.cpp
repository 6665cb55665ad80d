#include "platform/tables/table_files.h"

#include "platform/core/file_descriptor.h"
#include "platform/core/file_names.h"
#include "platform/tables/sql_connection.h"
#include "platform/tables/table.h"
#include "platform/tables/table_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace telvo {

using sql::Guarded;
using sql::Take;
using sql::TConnection;
using sql::TFailure;

namespace {

constexpr mode_t OrdinaryMode = 0666;
constexpr mode_t SecretMode = 0600;

[[noreturn]] void FailWithErrno(const QString& path)
{
    const int code = errno;
    if (code == EEXIST)
        throw TFailure(TableError::Exists, path + ": the file already exists");
    throw TFailure(code == ENOSPC || code == EDQUOT ? TableError::DiskFull : TableError::Failure,
                   path + ": " + qt_error_string(code));
}

QString AbsolutePath(const QString& path)
{
    return QFileInfo(ResolvePath(path)).absoluteFilePath();
}

QString JournalOf(const QString& path)
{
    return path + "-journal";
}

void RequireFreeName(const QString& path)
{
    if (TableExists(path))
        throw TFailure(TableError::Exists, path + ": the file already exists");
}

void SyncFolderOf(const QString& path)
{
    const TFileDescriptor folder(::open(QFile::encodeName(QFileInfo(path).path()), O_RDONLY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.Get());
}

/// Our locks do not bind another user or installation that shares the folder, so the kernel guards the name too.
bool Rename(const QByteArray& from, const QByteArray& to, bool replace)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, replace ? 0 : RENAME_NOREPLACE) == 0)
        return true;
    return errno == EINVAL && std::rename(from, to) == 0; // Some network file systems lack the flag.
}

void GiveName(const QString& from, const QString& to, bool replace)
{
    {
        const auto lock = sql::TTableLock::OnNames(DefaultBusyTimeout);
        if (!replace)
            RequireFreeName(to);
        // A journal that outlived its table would be played back into the new one.
        QFile::remove(JournalOf(to));
        if (!Rename(QFile::encodeName(from), QFile::encodeName(to), replace))
            FailWithErrno(to);
    }
    SyncFolderOf(to);
}

/// Fills a new database beside `path`, and gives it that name once it is complete.
void BuildAside(const QString& path, mode_t mode, bool replace, const std::function<void(TConnection&)>& fill)
{
    const QString aside = QFileInfo(path).path() + QString("/.table-%1").arg(QRandomGenerator::system()->generate64());
    if (!TFileDescriptor(::open(QFile::encodeName(aside), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)))
        FailWithErrno(path);
    const auto tidy = qScopeGuard([&] { QFile::remove(aside); });
    {
        TConnection connection(aside, QFileInfo(path).fileName(), DefaultBusyTimeout);
        connection.Run("PRAGMA journal_mode = MEMORY"); // A file that is not finished is thrown away.
        fill(connection);
    }
    GiveName(aside, path, replace);
}

/// Lets SQL tools find the table under its file's name.
void NameAfterFile(TConnection& connection, const QString& oldName, const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    if (name.compare(oldName, Qt::CaseInsensitive) != 0)
        connection.Run("ALTER TABLE " + QuoteName(oldName) + " RENAME TO " + QuoteName(name));
}

void Backup(TConnection& source, TConnection& target)
{
    sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main");
    if (!backup)
        target.Fail();
    const int copied = sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        target.Fail();
    // Finishing need not report a source that stayed busy, and the empty copy must not pass for a good one.
    if (copied != SQLITE_DONE)
        source.Fail(TableError::Busy, "the table is in use");
}

/// The table, held exclusively so that it can be removed; nothing when there is none.
std::optional<TTable> Claim(const QString& path)
{
    auto table = TTable::Open(path, TableAccess::Exclusive);
    if (FailedWith(table, TableError::Missing))
        return std::nullopt;
    return Take(std::move(table));
}

} // namespace

bool TableExists(const QString& path)
{
    return QFileInfo::exists(ResolvePath(path));
}

TableResult<> CreateTable(const QString& path, const TableSchema& schema)
{
    return Guarded([&] {
        const QString target = AbsolutePath(path);
        RequireFreeName(target);
        BuildAside(target, schema.holdsSecrets ? SecretMode : OrdinaryMode, false, [&](TConnection& connection) {
            connection.Atomically([&] {
                for (const QString& statement : DeclareTable(QFileInfo(target).completeBaseName(), schema))
                    connection.Run(statement);
            });
        });
    });
}

TableResult<> CopyTable(const QString& from, const QString& to)
{
    return Guarded([&] {
        const TTable source = Take(TTable::Open(from, TableAccess::ReadOnly));
        const QString target = AbsolutePath(to);
        const std::optional<TTable> replaced = Claim(target);
        struct stat status {};
        if (::stat(QFile::encodeName(source.Path()), &status) != 0)
            FailWithErrno(source.Path());

        BuildAside(target, (status.st_mode & OrdinaryMode) | SecretMode, replaced.has_value(), [&](TConnection& copy) {
            TConnection reader(source.Path(), source.Name(), DefaultBusyTimeout);
            Backup(reader, copy);
            NameAfterFile(copy, source.Name(), target);
        });
    });
}

TableResult<> RenameTable(const QString& from, const QString& to)
{
    return Guarded([&] {
        const TTable table = Take(TTable::Open(from, TableAccess::Exclusive));
        const QString target = AbsolutePath(to);
        GiveName(table.Path(), target, false);
        // The table is renamed and usable by now, even if a full disk keeps the old name inside it.
        std::ignore = Guarded([&] {
            TConnection connection(target, table.Name(), DefaultBusyTimeout);
            NameAfterFile(connection, table.Name(), target);
        });
    });
}

TableResult<> DeleteTable(const QString& path)
{
    return Guarded([&] {
        const std::optional<TTable> table = Claim(path);
        if (!table)
            return;
        QFile::remove(JournalOf(table->Path())); // Opening has played back whatever it held.
        if (::unlink(QFile::encodeName(table->Path())) != 0)
            FailWithErrno(table->Path());
    });
}

TableResult<> PackTableFile(const QString& path)
{
    return Guarded([&] { Take(Take(TTable::Open(path, TableAccess::Exclusive)).Pack()); });
}

} // namespace telvo
