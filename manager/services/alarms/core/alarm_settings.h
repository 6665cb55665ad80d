#pragma once

#include <QString>

namespace telvo::manager {

inline constexpr auto DefaultPrinterName = "Default";

/// How a line of the alarm log is written.
struct AlarmLogFormat {
    bool comma = false; ///< Else tabs. Commas always come with quotes.
    bool quote = true;
    bool alarmText = false;
    bool alarmUaf = false;
    bool includeUnits = true;
};

/// [RecAlarms] of the settings: what is done with each alarm that is received.
struct AlarmSettings {
    int top = 1;
    int left = 1;
    int width = 0;
    int height = 0;

    bool print = false;
    QString printer = DefaultPrinterName;
    bool autoEvents = false;
    bool log = false;
    QString logFile;
    AlarmLogFormat format;
    bool audible = false;
    bool beep = false; ///< In place of the wave file.
    QString waveFile;
};

AlarmSettings LoadAlarmSettings();
/// A failure is logged.
void SaveAlarmSettings(const AlarmSettings& settings);

QString DefaultAlarmLogFile();
QString DefaultAlarmWaveFile();
/// Writes the suite's own alert sound there, unless a file has that name.
void ProvideDefaultAlarmWave();

} // namespace telvo::manager
