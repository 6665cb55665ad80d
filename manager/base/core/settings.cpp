#include "manager/base/core/settings.h"

#include "common/password/password_file.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/upgrade.h"
#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/ini_section.h"

#include <limits>

namespace telvo::manager {

using namespace std::chrono_literals;

namespace {

constexpr int DefaultDebugLevel = 1;
constexpr int MostRings = 20;
constexpr std::chrono::seconds ShortestTimeout = 1min;
constexpr std::chrono::seconds LongestTimeout = 24h;
constexpr int LeastMainWindowHeight = 167;
/// Tells the delivery client that it works for the manager.
constexpr int ManagerClientType = 1;

constexpr auto ClearPasswordKey = "SMTPPassword";

void OptionKeys(const auto& key, auto& options, auto& log)
{
    key("UseTimeout", options.useTimeout);
    key("Timeout", options.timeout);
    key("Debug", log.debugLevel);
    key("UseDialoutServer", options.useDialoutServer);
    key("EmailServer", options.emailServer);
    key("DebugLog", log.toFile);
    key("LogFile", log.fileName);
    key("Rings", options.rings);
    key("PartialDLDownload", options.partialDLDownload);
    key("PartialDLCount", options.partialDLCount);
    key("CallUser", options.callUser);
    key("CallPassword", options.callPassword);
    key("EmailDeliveryNumber", options.emailDeliveryNumber);
}

void WebStatusKeys(const auto& key, auto& web)
{
    key("DefaultFTPEnabled", web.ftpEnabled);
    key("Retries", web.retries);
    key("DefaultDir", web.dir);
    key("DefaultFTP", web.ftpHost);
    key("DefaultLogin", web.login);
    key("DefaultFTPDir", web.ftpDir);
    key("DefaultLogo1", web.logo1);
    key("DefaultLogo2", web.logo2);
    key("DefaultLink1", web.link1);
    key("DefaultLink2", web.link2);
    key("WML", web.wml);
}

void DatabaseKeys(const auto& key, auto& database)
{
    key("Location", database.folder);
    key("UnitDB", database.unitTable);
    key("LastUnit", database.lastUnit);
    key("DecimalPoints", database.decimalPoints);
    key("NetDirChecked", database.netDirChecked);
}

void ZoneKeys(const auto& key, auto& colors)
{
    key("Zone1Color", colors[0]);
    key("Zone2Color", colors[1]);
    key("Zone3Color", colors[2]);
    key("Zone4Color", colors[3]);
}

void InternetKeys(const auto& key, auto& internet)
{
    key("EMail", internet.email);
    key("SMTP", internet.smtp);
    key("SMTPID", internet.smtpId);
    key("RASPort", internet.rasPort);
}

void FirmwareKeys(const auto& key, auto& settings)
{
    key("Comm", settings.firmwareComm);
    key("Control", settings.firmwareControl);
}

template <typename T>
T ValueOrLog(const Result<T>& result)
{
    return LogFailure(result) ? *result : T();
}

/// Starts the log file first, so that it holds the corrections.
GeneralOptions LoadOptions(const TIniDocument& ini)
{
    const GeneralOptions defaults;
    GeneralOptions options;
    LogOptions log{.debugLevel = DefaultDebugLevel, .fileName = WorkingDirectory() + "debug.log"};
    OptionKeys(TSectionReader(ini, "Options"), options, log);

    const bool isLevelValid = log.debugLevel >= 0 && log.debugLevel <= HighestDebugLevel;
    if (!isLevelValid)
        log.debugLevel = DefaultDebugLevel;
    SetLogOptions(log);
    if (log.toFile)
        StartLogFile();

    const QString advice = "Use File->Options to change.";
    if (!isLevelValid)
        AddStatusMessage(0, QString("Resetting debug level to %1. ").arg(log.debugLevel) + advice);
    if (options.rings < 1 || options.rings > MostRings)
        options.rings = defaults.rings;
    if (options.timeout < ShortestTimeout || options.timeout > LongestTimeout) {
        options.timeout = defaults.timeout;
        AddStatusMessage(0, QString("Resetting User-Inactivity Timeout to %1 seconds. ").arg(options.timeout.count()) +
                                advice);
    }
    return options;
}

WebStatusDefaults LoadWebStatus(const TIniDocument& ini)
{
    WebStatusDefaults web;
    web.dir = ini.ReadString("WebStatus", "DefaultDir", WorkingDirectory() + "WebStatus/");
    web.logo1 = JoinPath(web.dir, "torvel.jpg");
    web.logo2 = JoinPath(web.dir, "halvern.jpg");
    WebStatusKeys(TSectionReader(ini, "WebStatus"), web);
    if (web.retries < 1)
        web.retries = WebStatusDefaults().retries;
    web.password = ValueOrLog(ReadPasswordFile(FtpPasswordPath()));
    return web;
}

DatabaseSettings LoadDatabase(const TIniDocument& ini)
{
    DatabaseSettings database;
    DatabaseKeys(TSectionReader(ini, "Database"), database);
    // Every program must find the tables in the same place.
    static_cast<DatabaseLocation&>(database) = ReadDatabaseLocation(ini);
    return database;
}

QRect LoadMainWindow(const TIniDocument& ini)
{
    const auto read = [&](const char* key, int fallback) {
        return ini.ReadInt("HCCMain", key, fallback, 0, std::numeric_limits<short>::max());
    };
    return {read("Left", 1), read("Top", 1), read("Width", 0), read("Height", 0)};
}

void LoadLinkdialSettings(InternetSettings& internet)
{
    const TIniDocument ini = ValueOrLog(LoadIni(HandshakePath()));
    internet.connectType = static_cast<ConnectType>(ini.ReadInt(
        "Main", "ConnectType", static_cast<int>(ConnectType::None), 0, static_cast<int>(ConnectType::AlwaysOn)));
    internet.phoneBookEntry = ini.ReadString("RAS", "Entry");
}

void SaveLinkdialSettings(TIniDocument& ini, const InternetSettings& internet)
{
    ini.WriteInt("Main", "ClientType", ManagerClientType);
    ini.WriteInt("Main", "ConnectType", static_cast<int>(internet.connectType));
    ini.WriteString("RAS", "Entry", internet.phoneBookEntry);
}

/// Puts a password's file into `group`.
Result<> SavePassword(TSaveGroup& group, const QString& path, const QString& password)
{
    // A password that could not be read is empty here, and that must not replace it.
    if (password.isEmpty()) {
        if (const Result<QString> stored = ReadPasswordFile(path); !stored)
            return stored.Failure();
    }
    const Result<QByteArray> contents = PasswordFileContents(password);
    if (!contents)
        return contents.Failure();
    group.Save(path, *contents, FileMode::Secret);
    return {};
}

void WriteSections(TIniDocument& ini, const ManagerSettings& settings, const LogOptions& log)
{
    OptionKeys(TSectionWriter(ini, "Options"), settings.options, log);
    WebStatusKeys(TSectionWriter(ini, "WebStatus"), settings.webStatus);
    DatabaseKeys(TSectionWriter(ini, "Database"), settings.database);
    TSectionWriter(ini, "PortStatus")("Open", settings.portStatusOpen);
    for (const TPortSettings& port : settings.ports)
        WritePortSettings(ini, port);
    ZoneKeys(TSectionWriter(ini, "Zones"), settings.zoneColors);
    InternetKeys(TSectionWriter(ini, "Internet"), settings.internet);
    FirmwareKeys(TSectionWriter(ini, "Firmware"), settings);

    ini.WriteInt("HCCMain", "Top", settings.mainWindow.top());
    ini.WriteInt("HCCMain", "Left", settings.mainWindow.left());
    ini.WriteInt("HCCMain", "Width", settings.mainWindow.width());
    ini.WriteInt("HCCMain", "Height", settings.mainWindow.height());
}

int WithinOr(int value, int lowest, int highest, int fallback)
{
    return value < lowest || value > highest ? fallback : value;
}

} // namespace

ManagerSettings& Settings()
{
    static ManagerSettings settings;
    return settings;
}

void LoadSettings()
{
    const TIniDocument ini = ValueOrLog(LoadIni(SettingsPath()));
    ManagerSettings settings;
    settings.options = LoadOptions(ini);
    settings.webStatus = LoadWebStatus(ini);
    settings.database = LoadDatabase(ini);
    for (TPortSettings& port : settings.ports)
        port = ReadPortSettings(ini, port.portIndex);
    ZoneKeys(TSectionReader(ini, "Zones"), settings.zoneColors);
    InternetKeys(TSectionReader(ini, "Internet"), settings.internet);
    settings.internet.smtpPassword =
        ValueOrLog(ReadPasswordSetting(SmtpPasswordPath(), SettingsPath(), "Internet", ClearPasswordKey));
    FirmwareKeys(TSectionReader(ini, "Firmware"), settings);
    settings.mainWindow = LoadMainWindow(ini);
    TSectionReader(ini, "PortStatus")("Open", settings.portStatusOpen);
    settings.firstRun = CompleteUpgrade();
    LoadLinkdialSettings(settings.internet);
    Settings() = settings;
}

Result<> SaveSettings()
{
    const ManagerSettings& settings = Settings();
    const LogOptions log = CurrentLogOptions();
    // The settings and their passwords are saved whole or not at all, rather than an account without its password.
    TSaveGroup passwords;
    Result<> saved = SavePassword(passwords, SmtpPasswordPath(), settings.internet.smtpPassword);
    if (saved)
        saved = SavePassword(passwords, FtpPasswordPath(), settings.webStatus.password);
    if (saved) {
        saved = UpdateIniFiles(
            {{SettingsPath(), [&](TIniDocument& ini) { WriteSections(ini, settings, log); }, FileMode::Secret},
             {HandshakePath(), [&](TIniDocument& ini) { SaveLinkdialSettings(ini, settings.internet); }}},
            std::move(passwords));
    }
    if (!saved)
        AddStatusMessage(0, "Unable to save the settings: " + saved.Message());
    return saved;
}

void InitializeManagerPaths(const std::function<void(const QString&)>& showStatus)
{
    AddStatusMessage(9, "Telvo Working Directory set to: " + WorkingDirectory());
    showStatus("Loading INI Settings...");
    LoadSettings();

    if (const QString& folder = Settings().database.folder; !FolderExists(folder)) {
        AddStatusMessage(8, "Creating Directory: " + folder);
        LogFailure(MakeFolder(folder));
    }
    const auto writeLibPath = [](TIniDocument& ini) { ini.WriteString("Dialer", "LibPath", ProgramFolder()); };
    LogFailure(UpdateIni(SettingsPath(), writeLibPath, FileMode::Secret));
}

QString FtpPasswordPath()
{
    return ProgramFile("pw");
}

QString SmtpPasswordPath()
{
    return ProgramFile("smtp.pw");
}

QRect MainWindowPlace(const QRect& stored, QSize designed, QSize screen)
{
    const int width = WithinOr(stored.width(), designed.width(), screen.width(), designed.width());
    const int height = WithinOr(stored.height(), LeastMainWindowHeight, screen.height(), designed.height());
    return {WithinOr(stored.left(), 0, screen.width() - width, 1),
            WithinOr(stored.top(), 0, screen.height() - height, 1), width, height};
}

} // namespace telvo::manager
