#include "manager/services/alarms/core/alarm_settings.h"

#include "manager/base/core/status_log.h"
#include "platform/core/bytes.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/ini_file.h"
#include "platform/core/ini_section.h"

#include <cmath>
#include <numbers>

namespace telvo::manager {

namespace {

constexpr auto Section = "RecAlarms";

void VisitKeys(const auto& key, auto& settings)
{
    key("Top", settings.top);
    key("Left", settings.left);
    key("Width", settings.width);
    key("Height", settings.height);
    key("Print", settings.print);
    key("Printer", settings.printer);
    key("AutoEvents", settings.autoEvents);
    key("Log", settings.log);
    key("LogFile", settings.logFile);
    key("Comma", settings.format.comma);
    key("Quote", settings.format.quote);
    key("AlarmText", settings.format.alarmText);
    key("AlarmUAF", settings.format.alarmUaf);
    key("IncludeUnits", settings.format.includeUnits);
    key("Audible", settings.audible);
    key("Beep", settings.beep);
    key("WaveFile", settings.waveFile);
}

constexpr int SampleRate = 22050;

/// Two alternating tones, each of which swells and fades so that it does not click.
QByteArray AlertSamples()
{
    constexpr int ToneSamples = SampleRate / 4;
    constexpr double Loudness = 26000;
    QByteArray samples;
    for (const double hertz : {988, 740, 988, 740, 988, 740, 988, 740}) {
        for (int sample = 0; sample < ToneSamples; ++sample) {
            const double envelope = std::sqrt(std::sin(std::numbers::pi * sample / ToneSamples));
            const double wave = std::sin(2 * std::numbers::pi * hertz * sample / SampleRate);
            AppendLittleEndian<std::int16_t>(samples, static_cast<std::int16_t>(Loudness * envelope * wave));
        }
    }
    return samples;
}

QByteArray Chunk(QByteArray name, const QByteArray& content)
{
    AppendLittleEndian<std::uint32_t>(name, static_cast<std::uint32_t>(content.size()));
    return name + content;
}

QByteArray AlertWave()
{
    QByteArray format;
    AppendLittleEndian<std::uint16_t>(format, 1); // Uncompressed.
    AppendLittleEndian<std::uint16_t>(format, 1); // Channels.
    AppendLittleEndian<std::uint32_t>(format, SampleRate);
    AppendLittleEndian<std::uint32_t>(format, 2 * SampleRate); // Bytes a second.
    AppendLittleEndian<std::uint16_t>(format, 2);              // Bytes a sample.
    AppendLittleEndian<std::uint16_t>(format, 16);             // Bits a sample.
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", format) + Chunk("data", AlertSamples()));
}

} // namespace

AlarmSettings LoadAlarmSettings()
{
    const TIniDocument ini = ReadIni(SettingsPath());
    AlarmSettings settings{.waveFile = DefaultAlarmWaveFile()};
    VisitKeys(TSectionReader(ini, Section), settings);
    if (settings.logFile.isEmpty())
        settings.logFile = DefaultAlarmLogFile();
    return settings;
}

void SaveAlarmSettings(const AlarmSettings& settings)
{
    LogFailure(
        UpdateIni(SettingsPath(), [&](TIniDocument& ini) { VisitKeys(TSectionWriter(ini, Section), settings); }));
}

QString DefaultAlarmLogFile()
{
    return ProgramFile("incoming.log");
}

QString DefaultAlarmWaveFile()
{
    return ProgramFile("t7kalarm.wav");
}

void ProvideDefaultAlarmWave()
{
    if (!FileExists(DefaultAlarmWaveFile()))
        LogFailure(SaveFile(DefaultAlarmWaveFile(), AlertWave()));
}

} // namespace telvo::manager
