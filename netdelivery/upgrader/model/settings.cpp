#include "netdelivery/upgrader/model/settings.h"

#include "common/password/password_file.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ini_section.h"

#include <QDir>

namespace telvo::upgrader {
namespace {

QString IniPath()
{
    return ProgramFile("Patchfetch.ini");
}

QString PasswordPath()
{
    return ProgramFile("upgrade.pw");
}

template <typename Section>
void AllKeys(auto& ini, auto& settings, auto& last)
{
    const Section files(ini, "Files");
    files("Supporting", settings.supportingFiles);
    files("Help", settings.helpFiles);
    files("Other", settings.otherFiles);
    files("Sample", settings.sampleFiles);

    const Section main(ini, "Main");
    main("Last", last);
    main("Left", settings.left);
    main("Top", settings.top);
    main("Height", settings.height);
    main("Debug", settings.debug);

    const Section local(ini, "Local");
    local("AutoDL", settings.autoDownload);
    local("AutoInstall", settings.autoInstall);
    local("New", settings.newFolder);
    local("Backup", settings.backupFolder);
    local("MaintainBackup", settings.maintainBackup);
    local("NewVersion", settings.newVersion);
    local("AutoClose", settings.autoClose);
    local("AutoLaunch", settings.autoLaunch);

    const Section lan(ini, "LAN");
    lan("Enabled", settings.lanEnabled);
    lan("Source", settings.lanSource);

    const Section server(ini, "Server");
    server("Custom", settings.useCustomServer);
    server("Server", settings.customServer.host);
    server("RemoteDir", settings.customServer.remoteDir);
    server("Username", settings.customServer.userName);

    const Section proxy(ini, "Proxy");
    proxy("Enabled", settings.proxyEnabled);
    proxy("Server", settings.proxyServer);
    proxy("Port", settings.proxyPort);
}

QString FolderOr(const QString& setting, const QString& fallback)
{
    const QString folder = ProgramFile(setting);
    return setting.isEmpty() || QDir(folder) == QDir(ProgramFolder()) ? fallback : folder;
}

/// Puts the password's file into `group` when it changes.
Result<> SavePassword(TSaveGroup& group, const QString& password)
{
    const Result<QByteArray> contents = PasswordFileContents(password);
    if (!contents)
        return contents.Failure();
    const Result<QString> stored = ReadPasswordFile(PasswordPath());
    // A password that could not be read is empty here, and that must not replace it.
    if (password != stored.ValueOr({}))
        group.Save(PasswordPath(), *contents, FileMode::Secret);
    return {};
}

} // namespace

QString DefaultNewFolder()
{
    return JoinPath(ProgramFolder(), "NewVer/");
}

QString DefaultBackupFolder()
{
    return JoinPath(ProgramFolder(), "BackupVer/");
}

TypeMask UpgradeSettings::SelectedTypes() const
{
    TypeMask mask = {ModuleType::Program};
    for (const auto& [type, selected] : {std::pair{ModuleType::Supporting, supportingFiles},
                                         {ModuleType::Sample, sampleFiles},
                                         {ModuleType::Help, helpFiles},
                                         {ModuleType::Other, otherFiles}}) {
        if (selected)
            mask.insert(type);
    }
    return mask;
}

QString UpgradeSettings::NewFolder() const
{
    return FolderOr(newFolder, DefaultNewFolder());
}

QString UpgradeSettings::BackupFolder() const
{
    return FolderOr(backupFolder, DefaultBackupFolder());
}

UpgradeSettings ReadUpgradeSettings()
{
    UpgradeSettings settings;
    settings.customServer.password = ReadPasswordSetting(PasswordPath(), IniPath(), "Server", "Password").ValueOr({});

    const TIniDocument ini = ReadIni(IniPath());
    QString last;
    AllKeys<TSectionReader>(ini, settings, last);
    settings.last = ParseDateTime(last).value_or(DateTime());
    settings.autoInstall = settings.autoInstall && settings.autoDownload;
    settings.newVersion = false;

    const TSectionReader defaultServer(ini, "DefaultServer");
    defaultServer("Server", settings.defaultServer.host);
    defaultServer("Username", settings.defaultServer.userName);
    defaultServer("Password", settings.defaultServer.password);
    return settings;
}

Result<> WriteUpgradeSettings(const UpgradeSettings& settings)
{
    // The account and its password are one setting: both files change, or neither does.
    TSaveGroup password;
    if (const Result<> saved = SavePassword(password, settings.customServer.password); !saved)
        return saved;
    const bool hasPasswordFile = !password.IsEmpty() || FileExists(PasswordPath());
    const QString last = GeneralDateTimeText(settings.last);
    const auto write = [&](TIniDocument& ini) {
        const std::optional<QString> clearPassword = ini.ReadRaw("Server", "Password");
        AllKeys<TSectionWriter>(ini, settings, last);
        // Until the password has a file, this is its only copy.
        if (clearPassword && !hasPasswordFile)
            ini.WriteString("Server", "Password", *clearPassword);
    };
    return UpdateIniFiles({{IniPath(), write}}, std::move(password));
}

} // namespace telvo::upgrader
