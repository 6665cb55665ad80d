#include "netdelivery/upgrader/model/installer.h"

#include "netdelivery/upgrader/model/archive.h"
#include "netdelivery/upgrader/model/paths.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/text.h"

#include <QDir>

#include <algorithm>

namespace telvo::upgrader {
namespace {

/// Beside the backup's manifest while its installation runs.
constexpr auto UnfinishedMark = "patchfetch.unfinished";

/// Where a backup keeps a module's copy. It is flat, and the last module with a file name has that name in it.
QString BackupPath(const Modules& modules, const TFileData& module, const QString& folder)
{
    const auto sameFileName = [&](const TFileData& other) { return SameText(other.fileName, module.fileName); };
    const bool isLast = &*std::find_if(modules.rbegin(), modules.rend(), sameFileName) == &module;
    if (isLast && !SameText(module.fileName, ManifestName) && !SameText(module.fileName, UnfinishedMark))
        return JoinPath(folder, module.fileName);
    return module.PathIn(JoinPath(folder, "ByPath"));
}

void CopyCreatingFolder(const QString& source, const QString& target)
{
    MakeFolder(FolderOf(target)).OrThrow();
    CopyFileTo(source, target).OrThrow();
}

/// False when the source folder has neither the module's archive nor `plainCopy`.
bool ExtractModule(const TFileData& module, const QString& sourceFolder, const QString& plainCopy)
{
    const bool isOwnFile = module.fileName.contains("patchfetch", Qt::CaseInsensitive);
    const QString target = module.PathIn(ProgramFolder()) + (isOwnFile ? ".new" : "");
    const QString source = JoinPath(sourceFolder, module.fileName);
    if (!FileExists(source + ".zlb")) {
        if (!FileExists(plainCopy))
            return false;
        CopyCreatingFolder(plainCopy, InstalledPath(target));
        return true;
    }

    TUpgradeArchive archive;
    archive.Open(source + ".zlb");
    archive.ExtractAll(isOwnFile ? sourceFolder : JoinPath(ProgramFolder(), module.path));
    if (isOwnFile) {
        CopyCreatingFolder(source, target);
        RemoveFile(source).OrThrow();
    }
    return true;
}

void RemoveEntry(const QFileInfo& entry, QStringList& warnings)
{
    const QString path = entry.filePath();
    if (entry.isSymLink() || !entry.isDir()) {
        const bool readOnly = !entry.isSymLink() && !entry.permission(QFile::WriteOwner);
        if (readOnly || !QFile::remove(path))
            warnings += "Error deleting file: " + path;
        return;
    }
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& inner : QDir(path).entryInfoList(everything))
        RemoveEntry(inner, warnings);
    if (!QDir().rmdir(path))
        warnings += "Error removing dirctory: " + path;
}

} // namespace

Installation InstallFiles(const Modules& modules, const QString& sourceFolder, const Modules& local,
                          const std::function<bool()>& goOn)
{
    Installation result;
    Modules installed;
    for (const TFileData& module : modules) {
        if (!goOn()) {
            result.aborted = true;
            return result;
        }
        try {
            if (!module.IsSafe()) {
                result.problems += module.name + ": Refused: outside the program folder.";
            } else if (module.needed) {
                if (ExtractModule(module, sourceFolder, BackupPath(modules, module, sourceFolder))) {
                    installed.push_back(module);
                    continue;
                }
                result.problems += module.name + ": Archive file not found";
            }
        } catch (const Exception& failure) {
            result.problems += module.name + ": " + MessageOf(failure);
            return result;
        }
        if (const auto old = std::ranges::find(local, module.name, &TFileData::name); old != local.end())
            installed.push_back(*old);
    }
    if (const Result<> written = WriteManifest(ProgramFile(ManifestName), installed); !written)
        result.problems += "Error Copying File: " + JoinPath(sourceFolder, ManifestName) + '\n' + written.Message();
    return result;
}

Result<> BackupModules(const Modules& local, const QString& backupFolder)
{
    const QString mark = JoinPath(backupFolder, UnfinishedMark);
    if (FileExists(mark) && FileExists(JoinPath(backupFolder, ManifestName)))
        return {};
    Modules modules = local;
    std::erase_if(modules, [](const TFileData& module) { return !module.IsSafe(); });
    try {
        MakeFolder(backupFolder).OrThrow();
        for (const TFileData& module : modules)
            CopyCreatingFolder(module.PathIn(ProgramFolder()), BackupPath(modules, module, backupFolder));
    } catch (const Exception& failure) {
        return Error{"The backup failed, and nothing was installed. " + MessageOf(failure)};
    }
    if (Result<> written = WriteManifest(JoinPath(backupFolder, ManifestName), modules); !written)
        return written;
    return SaveFile(mark, {});
}

Result<> SettleBackup(const QString& backupFolder)
{
    return RemoveFile(JoinPath(backupFolder, UnfinishedMark));
}

QStringList RemoveBackupTree(const QString& folder)
{
    const QFileInfo tree(QDir::cleanPath(ProgramFile(folder)));
    if (!tree.exists())
        return {};
    const QString base = JoinPath(QFileInfo(ProgramFolder()).canonicalFilePath(), {});
    if (folder.isEmpty() || base.startsWith(JoinPath(tree.canonicalFilePath(), {})))
        return {QString("The backup folder \"%1\" holds the program itself, and is not removed.").arg(folder)};
    QStringList warnings;
    RemoveEntry(tree, warnings);
    return warnings;
}

Result<> SwapInNewHelp()
{
    // Our page in place of the help file, and the help file where one is put in place of our page.
    for (const QString name : {"docs/patchfetch.html", "docs/patchfetch.hlp", "docs/patchfetch.cnt"}) {
        const QString waiting = ProgramFile(name + ".new");
        if (!FileExists(waiting))
            continue;
        if (Result<> moved = MoveFileTo(waiting, ProgramFile(name)); !moved)
            return moved;
    }
    return {};
}

} // namespace telvo::upgrader
