#pragma once

#include "netdelivery/upgrader/model/status.h"
#include "platform/core/date_time.h"

#include <QString>

namespace telvo::upgrader {

struct ServerSettings {
    QString host;
    QString remoteDir;
    QString userName;
    QString password;
};

QString DefaultNewFolder();
QString DefaultBackupFolder();

/// "Patchfetch.ini".
struct UpgradeSettings {
    bool supportingFiles = true;
    bool helpFiles = true;
    bool otherFiles = true;
    bool sampleFiles = true;

    /// When the server's manifest was last fetched.
    DateTime last;
    int left = 120;
    int top = 100;
    int height = 400;
    /// Whether the transfer window shows the session log.
    bool debug = true;

    bool autoDownload = false;
    bool autoInstall = false;
    QString newFolder = DefaultNewFolder();
    QString backupFolder = DefaultBackupFolder();
    bool maintainBackup = false;
    /// For the manager; written, never read.
    bool newVersion = false;
    bool autoClose = true;
    bool autoLaunch = true;

    bool useCustomServer = false;
    ServerSettings customServer;
    ServerSettings defaultServer{.host = "upgrade.invalid", .userName = "Telvo_RT", .password = "806pathQZ"};

    // Kept, though no transfer uses them.
    bool lanEnabled = false;
    QString lanSource;
    bool proxyEnabled = false;
    QString proxyServer;
    int proxyPort = 0;

    TypeMask SelectedTypes() const;
    const ServerSettings& Server() const { return useCustomServer ? customServer : defaultServer; }
    /// The folders as full paths. An empty setting, or the program folder, gives the default: the manifest in
    /// either would otherwise be the local one.
    QString NewFolder() const;
    QString BackupFolder() const;
};

UpgradeSettings ReadUpgradeSettings();
Result<> WriteUpgradeSettings(const UpgradeSettings& settings);

} // namespace telvo::upgrader
