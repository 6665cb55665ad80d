#pragma once

#include "common/status/log/status_log.h"

#include <QString>

namespace telvo::dialer {

/// The one dial port, as operators and file names count it.
inline constexpr int PortNumber = 1;

enum class Logged { No, Yes };

/// The status list, the log file and the port's panel of the status bar. For the main thread only.
class TDialerLog : public TStatusLog {
    Q_OBJECT

public:
    TDialerLog() : TStatusLog({.stamp = LogStamp::TimeFirst, .stampInWindow = true}) {}

    void LogMessage(const QString& text) { Write(text); }
    /// Marks the line as the port's: "P1: text".
    void LogPortMessage(const QString& text);
    void ShowPortStatus(const QString& text, Logged logged = Logged::No);

signals:
    void PortStatusChanged(const QString& text);
};

} // namespace telvo::dialer
