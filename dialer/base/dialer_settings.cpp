#include "dialer/base/dialer_settings.h"

#include "dialer/base/dialer_log.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

namespace telvo::dialer {
namespace {

constexpr auto DialerSection = "Dialer";
constexpr auto PortSection = "DialPort1";
constexpr int HighestComPort = 8;

struct SwitchKey {
    const char* key;
    bool DialerSettings::*field;
};
constexpr SwitchKey SwitchKeys[] = {{"ComTracing", &DialerSettings::comTracing},
                                    {"ComLogging", &DialerSettings::comLogging},
                                    {"Log", &DialerSettings::log}};

struct TimeoutKey {
    const char* key;
    std::chrono::seconds TPortParams::*field;
    int lowest;
    int highest;
};
constexpr TimeoutKey TimeoutKeys[] = {{"ConnectTimeout", &TPortParams::connectTimeout, 10, 300},
                                      {"ConnectedTimeout", &TPortParams::connectedTimeout, 10, 300},
                                      {"ModemTimeout", &TPortParams::modemTimeout, 1, 4}};

struct TextKey {
    const char* key;
    QString TPortParams::*field;
    /// The file has "|" for every "=".
    bool piped = false;
};
constexpr TextKey TextKeys[] = {
    {"InitCmd", &TPortParams::initCmd, true},       {"VoiceCmd", &TPortParams::voiceCmd, true},
    {"DialCmd", &TPortParams::dialCmd, true},       {"DialCancelCmd", &TPortParams::dialCancelCmd},
    {"HangupCmd", &TPortParams::hangupCmd},         {"SpkrMicCmd", &TPortParams::spkrMicCmd, true},
    {"AnswerCmd", &TPortParams::answerCmd},         {"BusyMsg", &TPortParams::busyMsg},
    {"ConnectMsg", &TPortParams::connectMsg},       {"NoCarrierMsg", &TPortParams::noCarrierMsg},
    {"NoDialtoneMsg", &TPortParams::noDialtoneMsg}, {"ErrorMsg", &TPortParams::errorMsg},
    {"VoiceMsg", &TPortParams::voiceMsg},           {"RingMsg", &TPortParams::ringMsg},
    {"EmailHost", &TPortParams::emailHost},         {"EmailFromAddr", &TPortParams::emailFromAddr},
    {"EmailUserId", &TPortParams::emailUserId}};

QString PipeToEquals(QString text)
{
    return text.replace('|', '=');
}

QString EqualsToPipe(QString text)
{
    return text.replace('=', '|');
}

TPortParams ReadPort(const TIniDocument& ini)
{
    TPortParams port;
    port.portType = ini.ReadInt(PortSection, "PortType", port.portType) & AllPortTypes;
    port.comPort = ini.ReadInt(PortSection, "ComPort", port.comPort);
    if (port.comPort > HighestComPort)
        port.comPort = PortNumber;
    port.comBaud = ini.ReadInt(PortSection, "ComBaud", port.comBaud, 9600, 115200);
    for (const auto& [key, field, lowest, highest] : TimeoutKeys) {
        const int fallback = static_cast<int>((port.*field).count());
        port.*field = std::chrono::seconds(ini.ReadInt(PortSection, key, fallback, lowest, highest));
    }
    for (const auto& [key, field, piped] : TextKeys) {
        const QString text = ini.ReadString(PortSection, key, port.*field);
        port.*field = piped ? PipeToEquals(text) : text;
    }
    return port;
}

void WritePort(TIniDocument& ini, const TPortParams& port)
{
    ini.WriteInt(PortSection, "PortType", port.portType & AllPortTypes);
    ini.WriteInt(PortSection, "ComPort", port.comPort);
    ini.WriteInt(PortSection, "ComBaud", port.comBaud);
    for (const TimeoutKey& timeout : TimeoutKeys)
        ini.WriteInt(PortSection, timeout.key, static_cast<int>((port.*timeout.field).count()));
    for (const auto& [key, field, piped] : TextKeys)
        ini.WriteString(PortSection, key, piped ? EqualsToPipe(port.*field) : port.*field);
}

} // namespace

Result<DialerSettings> ReadDialerSettings()
{
    const Result<TIniDocument> ini = LoadIni(SettingsPath());
    if (!ini)
        return ini.Failure();
    DialerSettings settings;
    for (const auto& [key, field] : SwitchKeys)
        settings.*field = ini->ReadBool(DialerSection, key, settings.*field);
    settings.wavVolume = ini->ReadInt(DialerSection, "WavVolume", settings.wavVolume);
    settings.libPath = ini->ReadString(DialerSection, "LibPath", ProgramFolder());
    settings.rasPhoneBookEntry = ini->ReadString(DialerSection, "RASPhoneBookEntry");
    if (ini->ReadInt(PortSection, "EmailConnect", static_cast<int>(settings.emailConnect)) == 0)
        settings.emailConnect = EmailConnect::Dialup;
    settings.port = ReadPort(*ini);
    return settings;
}

Result<> WriteDialerSettings(const DialerSettings& settings)
{
    return UpdateIni(SettingsPath(), [&](TIniDocument& ini) {
        for (const auto& [key, field] : SwitchKeys)
            ini.WriteBool(DialerSection, key, settings.*field);
        ini.WriteInt(DialerSection, "WavVolume", settings.wavVolume);
        ini.WriteString(DialerSection, "RASPhoneBookEntry", settings.rasPhoneBookEntry);
        WritePort(ini, settings.port);
        ini.WriteInt(PortSection, "EmailConnect", static_cast<int>(settings.emailConnect));
    });
}

} // namespace telvo::dialer
