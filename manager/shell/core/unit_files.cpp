#include "manager/shell/core/unit_files.h"

#include "common/schemas/data_log_schema.h"
#include "common/schemas/event_schema.h"
#include "manager/base/core/file_helpers.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/unit_ini.h"
#include "platform/core/file_names.h"
#include "platform/tables/table_files.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace telvo::manager {
namespace {

struct OwnFile {
    const char* name;
    const char* title;
};

constexpr OwnFile RegisterCache{"7000.dat", "Register Data File"};
// The web status settings and their password are the manager's as well: a unit that was ever opened has them, and
// they are no reason to keep its directory.
constexpr OwnFile OwnFiles[] = {RegisterCache,
                                {"7000.ini", "Unit INI File"},
                                {"cvar.dat", "C Variable File"},
                                {"webstat.ini", "Web Status Settings File"},
                                {"pw", "Web Status Password File"}};

QByteArray SystemPath(const QString& path)
{
    return QFile::encodeName(ResolvePath(path));
}

/// The error number of a system call with this result, or 0.
int ErrorOf(int result)
{
    return result == 0 ? 0 : errno;
}

int Unlink(const QString& path)
{
    const QByteArray name = SystemPath(path);
    const int error = ErrorOf(::unlink(name));
    return error == ENOENT ? 0 : error;
}

/// A table that a viewer or a download has open stays.
int DeleteTableOrFile(const QString& path)
{
    return FailedWith(DeleteTable(path), TableError::Busy) ? EBUSY : Unlink(path);
}

QStringList DeleteFilesNamed(const QString& folder, const QString& stem)
{
    QStringList errors;
    for (const QString& path : FindFiles(JoinPath(folder, stem + ".*"))) {
        // Without its journal, a table that stays could not undo an interrupted write.
        if (path.endsWith("-journal") && !errors.isEmpty())
            continue;
        if (const int error = DeleteTableOrFile(path))
            errors << QString("Error %1 Deleting File: %2").arg(error).arg(FileNameOf(path));
    }
    return errors;
}

void MoveToLostFound(const QString& dir, UnitDeletion& outcome)
{
    const QString lostFound = WorkingDirectory() + "LostFound";
    if (!FolderExists(lostFound)) {
        const QByteArray name = SystemPath(lostFound);
        if (const int error = ErrorOf(::mkdir(name, ACCESSPERMS))) {
            outcome.errors << QString("Error %1 Creating Directory: %2").arg(error).arg(lostFound);
            return;
        }
    }
    const QString backup = JoinPath(lostFound, FileNameOf(dir));
    const QByteArray from = SystemPath(dir);
    const QByteArray to = SystemPath(backup);
    if (const int error = ErrorOf(std::rename(from, to)))
        outcome.errors << QString("Error %1 Moving Directory %2 to %3.").arg(QString::number(error), dir, backup);
    else
        outcome.backupNotice = QString("User Files in Unit Directory %1 backed up to %2.").arg(dir, backup);
}

} // namespace

QString RegisterCachePath(const UnitRow& unit)
{
    return JoinPath(unit.dir, RegisterCache.name);
}

UnitFileStatus LookAtUnitFiles(const UnitRow& unit)
{
    const QString& folder = Settings().database.folder;
    const bool hasDirectory = IsUnitDir(unit.dir) && FolderExists(unit.dir);
    return {.directory = hasDirectory,
            .registerCache = hasDirectory && FileExists(RegisterCachePath(unit)),
            .uafMap = FileExists(TablePath(folder, UafMapTableName(unit.number))),
            .dataLog = FileExists(TablePath(folder, DataLogTableName(unit.number))),
            .eventLog = hasDirectory && FileExists(EventTablePath(unit.dir))};
}

QStringList DeleteDataLogTables(int unitNumber)
{
    const QString& folder = Settings().database.folder;
    QStringList errors = DeleteFilesNamed(folder, DataLogTableName(unitNumber));
    return errors << DeleteFilesNamed(folder, UafMapTableName(unitNumber));
}

QStringList DeleteEventFiles(const UnitRow& unit)
{
    return IsUnitDir(unit.dir) ? DeleteFilesNamed(unit.dir, "events") : QStringList();
}

UnitDeletion DeleteUnitFiles(const UnitRow& unit)
{
    if (!IsUnitDir(unit.dir))
        return {DeleteDataLogTables(unit.number)};

    UnitDeletion outcome;
    const QString dir = StripTrailingBackslash(unit.dir);
    for (const OwnFile& file : OwnFiles) {
        if (const int error = Unlink(JoinPath(dir, file.name)))
            outcome.errors << QString("Error %1 Deleting %2").arg(error).arg(file.title);
    }
    outcome.errors << DeleteDataLogTables(unit.number) << DeleteEventFiles(unit);

    if (!QDir(ResolvePath(dir)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        MoveToLostFound(dir, outcome);
    else if (::rmdir(SystemPath(dir)) != 0)
        PostMessageBox("Unable to delete directory " + dir + ".", NoTimeout, BoxButton::Ok, BoxType::Error);
    return outcome;
}

} // namespace telvo::manager
