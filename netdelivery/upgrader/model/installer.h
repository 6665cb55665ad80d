#pragma once

#include "netdelivery/upgrader/model/manifest.h"

#include <QStringList>

#include <functional>

/// Changes to the installation in the program folder.
namespace telvo::upgrader {

struct Installation {
    /// For the operator: the modules that were passed over, and what ended the installation.
    QStringList problems;
    bool aborted = false;

    bool Succeeded() const { return problems.isEmpty() && !aborted; }
};

/// Installs the needed `modules` from their archives or plain copies in `sourceFolder`, asking `goOn` before each.
/// A missing or refused module is passed over and keeps its entry of `local`. A failure or an abort ends the
/// installation, and leaves the local manifest as it was.
Installation InstallFiles(const Modules& modules, const QString& sourceFolder, const Modules& local,
                          const std::function<bool()>& goOn);

/// Copies the files of `local`, and then their manifest, into `backupFolder`, and marks the backup as one whose
/// installation has not finished. A backup so marked is kept as it is: after a failed or broken installation it is
/// still the way back, and the files beside it are a mixture.
Result<> BackupModules(const Modules& local, const QString& backupFolder);

/// Clears the mark of `BackupModules`, once its installation has finished or has been reverted.
Result<> SettleBackup(const QString& backupFolder);

/// Deletes a folder and all in it, but no read-only file and nothing that a link leads to. Refuses a folder that
/// holds the installation. Returns a warning for each thing that stays.
QStringList RemoveBackupTree(const QString& folder);

/// Puts the upgrader's own help files in place, which an installation leaves as ".new".
Result<> SwapInNewHelp();

} // namespace telvo::upgrader
