#include "dialer/server/dial_server.h"

#include "common/dialout/dialer_automation.h"
#include "dialer/calls/fax_call.h"
#include "dialer/calls/voice_menu.h"
#include "dialer/server/dialer_object.h"
#include "kits/speech/speechkit.h"
#include "kits/utility/telvo_utl.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"

#include <QCoreApplication>

namespace telvo::dialer {
namespace {

struct Library {
    const char* name;
    const char* version;
};
constexpr Library Libraries[] = {{"Sirenkit", "1.0.0.22"}, {"Speechkit", "1.0.0.5"}, {"TelvoUtl", "1.0.0.17"}};

QString VersionOf(const QString& path)
{
    try {
        return GetAppVersion(path);
    } catch (const Exception&) {
        return "***";
    }
}

} // namespace

QString FaxFolder()
{
    return ProgramFile("Faxs/");
}

TDialServer::TDialServer(TSerialLine& line, IOperator& theOperator)
    : FOperator(theOperator), FEngine(line, FSettings, FLog, theOperator)
{
    FEngine.InstallCall(dt_Fax, std::make_unique<TFaxCall>(FEngine.Context(), FaxFolder()));
    FEngine.InstallVoiceMenu(
        std::make_unique<TVoiceMenu>(FEngine.Context(), [this] { return FEngine.GlobalWavDir(); }));
    QObject::connect(&FEngine.Que(), &TQue::Finished, &FClients, [this](int id, AlarmStatus status) {
        FClients.PostClientStatus(id, status);
        FEngine.AddDeleteOldAlarmsTask();
    });
}

void TDialServer::Start()
{
    const Result<DialerSettings> settings = ReadDialerSettings();
    if (!settings)
        throw Exception("Error: Reading .INI file");
    FSettings = *settings;

    SetLogFile(FSettings.log, ProgramFile(LogFileName));
    if (FLog.IsFileOpen())
        FLog.LogMessage("Log opened " + DateTimeText(Clock::WallTime()));
    if (const Result<> made = MakeFolder(FaxFolder()); !made)
        FLog.LogMessage(made.Message());
    LogLibraryVersions();

    // Clients are served from here on, as checking the COM port may wait for the operator.
    FAutomation = std::make_unique<TAutomationServer>(
        DialerClassName, [this] { return DispatchTo(std::make_unique<TTelvoDialer>(FEngine, FClients, FLog)); });
    FAutomation->Listen().OrThrow();
    FEngine.Port().Build();
    AdjWavVolume(FSettings.wavVolume, false);
    FEngine.SetRunning(true);
}

void TDialServer::Close()
{
    FAutomation.reset();
    FEngine.Shutdown();
    SaveSettings();
    if (FLog.IsFileOpen())
        FLog.LogMessage("Log closed " + DateTimeText(Clock::WallTime()));
    FLog.CloseFile();
}

bool TDialServer::ApplyPortParams(TPortParams params)
{
    FEngine.SetRunning(false);
    if (FEngine.IsRunning() || FEngine.IsShuttingDown())
        return false;
    FSettings.port = std::move(params);
    if (!FEngine.Port().Build())
        return false;
    SaveSettings();
    FEngine.SetRunning(true);
    return true;
}

void TDialServer::SaveSettings()
{
    if (!WriteDialerSettings(FSettings))
        FOperator.Alert("Error: Writting .INI file");
}

void TDialServer::SetLogFile(bool on, const QString& path)
{
    FSettings.log = on;
    if (!on)
        FLog.CloseFile();
    else if (const Result<> opened = FLog.OpenFile(path); !opened)
        FLog.LogMessage(opened.Message());
}

QString TDialServer::ProgramVersion()
{
    return VersionOf(QCoreApplication::applicationFilePath());
}

QString TDialServer::LibraryVersion(const QString& library) const
{
    return VersionOf(JoinPath(FSettings.libPath, library + ".dll"));
}

void TDialServer::LogLibraryVersions()
{
    FLog.LogMessage(FormatText("LibPath specified in TELVO.INI is %s", FSettings.libPath));
    for (const auto& [name, current] : Libraries) {
        const QString version = LibraryVersion(name);
        FLog.LogMessage(version.contains(current)
                            ? FormatText("%s version current %s", name, version)
                            : FormatText("%s version not current, have %s, current %s", name, version, current));
    }
}

} // namespace telvo::dialer
