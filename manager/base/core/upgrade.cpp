#include "manager/base/core/upgrade.h"

#include "manager/base/core/status_log.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"

namespace telvo::manager {

namespace {

void InstallNewUpgrader()
{
    const QString waiting = ProgramFile("patchfetch.exe.new");
    if (!FileExists(waiting))
        return;
    // A download need not be marked as a program. After a failure it stays for the next start.
    const Result<QByteArray> program = ReadFile(waiting);
    if (LogFailure(program) && LogFailure(SaveFile(ProgramFile("patchfetch.exe"), *program, FileMode::Executable)))
        LogFailure(RemoveFile(waiting));
}

/// Returns the flag as it was.
bool ClearNewVersion(const QString& path, const QString& section, bool fallback)
{
    const bool wasSet = ReadIni(path).ReadBool(section, "NewVersion", fallback);
    LogFailure(UpdateIni(path, [&](TIniDocument& ini) { ini.WriteBool(section, "NewVersion", false); }));
    return wasSet;
}

} // namespace

bool CompleteUpgrade()
{
    const QString upgraderSettings = ProgramFile("Patchfetch.ini");
    if (!FileExists(upgraderSettings))
        return false;
    InstallNewUpgrader();
    const bool newToManager = ClearNewVersion(SettingsPath(), "HCCMain", true);
    const bool newToUpgrader = ClearNewVersion(upgraderSettings, "Local", false);
    return newToManager || newToUpgrader;
}

} // namespace telvo::manager
