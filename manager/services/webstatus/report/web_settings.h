#pragma once

// "webstat.ini" in a unit's directory: the settings of its report, which are the delivery client's FTP job as well.

#include "common/delivery/job_files.h"
#include "platform/core/result.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace telvo::manager {

enum class ListedAlarms { No, All, Existing };

/// As an interval: reports are made by the polling schedule only.
inline constexpr int ByScheduleOnly = -1;
inline constexpr int MostReportedPoints = 250;

enum LogoPlace { TopLogo, BottomLogo };

struct Logo {
    QString file;
    QString link;

    bool operator==(const Logo&) const = default;
};

struct LogoChoice {
    bool isDefault = true;
    Logo custom;
};

struct WebStatusSettings {
    bool enabled = false;
    int interval = ByScheduleOnly; ///< Minutes.
    int refreshRate = 0;           ///< Minutes until the browser reloads the page; 0 for never.
    ListedAlarms alarms = ListedAlarms::Existing;
    bool defaultName = true;
    QString fileName;
    std::array<LogoChoice, 2> logos;
    bool defaultDelivery = true;
    bool deliveryEnabled = false; ///< Of the custom delivery, to `server`.
    TFTPEntry server;

    Logo ShownLogo(LogoPlace place) const;
    bool IsDelivered() const;
};

/// That of the manager's settings.
Logo DefaultLogo(LogoPlace place);

QString WebSettingsPath(const QString& unitDir);
QString DefaultWebStatusFile(const QString& unitDir);
QString WmlFileOf(const QString& reportFile);

/// A missing file gives the defaults.
Result<WebStatusSettings> ReadWebSettings(const QString& unitDir);
/// Also writes the password file. The list of points stays as it is.
Result<> WriteWebSettings(const QString& unitDir, const WebStatusSettings& settings);

/// The codes of the data points that the report shows.
std::vector<std::int32_t> ReadReportedPoints(const QString& unitDir);
Result<> WriteReportedPoints(const QString& unitDir, const std::vector<std::int32_t>& codes);

} // namespace telvo::manager
