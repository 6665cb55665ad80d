#include "manager/services/webstatus/report/web_settings.h"

#include "common/password/password_file.h"
#include "manager/base/core/file_helpers.h"
#include "manager/base/core/settings.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "platform/core/ini_section.h"

#include <algorithm>

namespace telvo::manager {
namespace {

constexpr auto PointsSection = "UAFs";

void OptionKeys(const auto& key, auto& settings)
{
    key("Enabled", settings.enabled);
    key("Interval", settings.interval);
    key("RefreshRate", settings.refreshRate);
    key("Alarms", settings.alarms);
    key("DefaultName", settings.defaultName);
    key("FileName", settings.fileName);
    key("Logo1Default", settings.logos[TopLogo].isDefault);
    key("Logo1Name", settings.logos[TopLogo].custom.file);
    key("Logo1Link", settings.logos[TopLogo].custom.link);
    key("Logo2Default", settings.logos[BottomLogo].isDefault);
    key("Logo2Name", settings.logos[BottomLogo].custom.file);
    key("Logo2Link", settings.logos[BottomLogo].custom.link);
    key("DefaultDelivery", settings.defaultDelivery);
    key("DeliveryEnabled", settings.deliveryEnabled);
}

QString PasswordPath(const QString& unitDir)
{
    return ProgramFile(JoinPath(unitDir, "pw"));
}

TFTPEntry DefaultServer()
{
    const WebStatusDefaults& defaults = Settings().webStatus;
    return {defaults.ftpHost, defaults.ftpDir, defaults.login, defaults.password};
}

FtpJob JobOf(const QString& unitDir, const WebStatusSettings& settings)
{
    const QString report = settings.defaultName ? DefaultWebStatusFile(unitDir) : settings.fileName;
    FtpJob job{settings.defaultDelivery ? DefaultServer() : settings.server, {report}};
    if (Settings().webStatus.wml)
        job.files += WmlFileOf(report);
    for (const LogoPlace place : {TopLogo, BottomLogo})
        job.files += settings.ShownLogo(place).file;
    job.files.removeAll(QString());
    return job;
}

} // namespace

Logo WebStatusSettings::ShownLogo(LogoPlace place) const
{
    return logos[place].isDefault ? DefaultLogo(place) : logos[place].custom;
}

bool WebStatusSettings::IsDelivered() const
{
    return defaultDelivery ? Settings().webStatus.ftpEnabled : deliveryEnabled;
}

Logo DefaultLogo(LogoPlace place)
{
    const WebStatusDefaults& defaults = Settings().webStatus;
    return place == TopLogo ? Logo{defaults.logo1, defaults.link1} : Logo{defaults.logo2, defaults.link2};
}

QString WebSettingsPath(const QString& unitDir)
{
    return ProgramFile(JoinPath(unitDir, "webstat.ini"));
}

QString DefaultWebStatusFile(const QString& unitDir)
{
    return JoinPath(Settings().webStatus.dir, FileNameOf(StripTrailingBackslash(unitDir)) + ".html");
}

QString WmlFileOf(const QString& reportFile)
{
    return FolderOf(reportFile) + "wap" + WithExtension(FileNameOf(reportFile), ".wml");
}

Result<WebStatusSettings> ReadWebSettings(const QString& unitDir)
{
    const Result<TIniDocument> ini = LoadIni(WebSettingsPath(unitDir));
    if (!ini)
        return ini.Failure();
    const Result<QString> password = ReadPasswordFile(PasswordPath(unitDir));
    if (!password)
        return password.Failure();

    WebStatusSettings settings{.server = DefaultServer()};
    for (const LogoPlace place : {TopLogo, BottomLogo})
        settings.logos[place].custom = DefaultLogo(place);
    OptionKeys(TSectionReader(*ini, "Options"), settings);
    settings.interval = std::max(settings.interval, ByScheduleOnly);
    settings.refreshRate = std::max(settings.refreshRate, 0);
    if (settings.alarms < ListedAlarms::No || settings.alarms > ListedAlarms::Existing)
        settings.alarms = ListedAlarms::Existing;
    settings.defaultName |= settings.fileName.isEmpty();

    const TSectionReader ftp(*ini, "FTP");
    ftp("Host", settings.server.host);
    ftp("RemoteDir", settings.server.remoteDir);
    ftp("Username", settings.server.userName);
    settings.server.password = *password;
    return settings;
}

Result<> WriteWebSettings(const QString& unitDir, const WebStatusSettings& settings)
{
    WebStatusSettings stored = settings;
    stored.defaultName |= stored.fileName.isEmpty();
    const FtpJob job = JobOf(unitDir, stored);
    // The account and its password are one setting: both files change, or neither does.
    const Result<QByteArray> password = PasswordFileContents(job.server.password);
    if (!password)
        return password.Failure();
    const QString passwordPath = PasswordPath(unitDir);
    TSaveGroup passwordFile;
    passwordFile.Save(passwordPath, *password, FileMode::Secret);
    const auto write = [&](TIniDocument& ini) {
        OptionKeys(TSectionWriter(ini, "Options"), stored);
        ini.EraseSection("FTP");
        WriteFtpJob(ini, job, passwordPath);
    };
    return UpdateIniFiles({{WebSettingsPath(unitDir), write}}, std::move(passwordFile));
}

std::vector<std::int32_t> ReadReportedPoints(const QString& unitDir)
{
    const TIniDocument ini = ReadIni(WebSettingsPath(unitDir));
    std::vector<std::int32_t> codes;
    for (int slot = 0; slot < MostReportedPoints; ++slot) {
        const std::int32_t code = ini.ReadInt(PointsSection, QString::number(slot), 0);
        if (code == 0)
            break;
        codes.push_back(code);
    }
    return codes;
}

Result<> WriteReportedPoints(const QString& unitDir, const std::vector<std::int32_t>& codes)
{
    return UpdateIni(WebSettingsPath(unitDir), [&](TIniDocument& ini) {
        for (int slot = 0; slot < MostReportedPoints; ++slot)
            ini.WriteInt(PointsSection, QString::number(slot), slot < std::ssize(codes) ? codes[slot] : 0);
    });
}

} // namespace telvo::manager
