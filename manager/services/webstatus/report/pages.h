#pragma once

#include "manager/services/webstatus/report/web_settings.h"
#include "platform/core/date_time.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace telvo::manager {

struct ReportedPoint {
    QString uaf;
    QString description;
    QString value;
};

struct ReportedAlarm {
    int number = 0;
    QString name;
    int status = 0;
    int state = 0;
    std::optional<ReportedPoint> source;
};

/// What a report says, in plain texts.
struct StatusReport {
    QString unitName;
    DateTime time;
    WebStatusSettings settings;
    std::vector<ReportedAlarm> alarms;
    /// Also when none of those that are listed exists.
    bool listsPoints = false;
    std::vector<ReportedPoint> points;
};

// Both are ASCII, whatever the texts hold.
QByteArray HtmlPage(const StatusReport& report);
QByteArray WmlPage(const StatusReport& report);

} // namespace telvo::manager
