#pragma once

#include "platform/core/timer.h"

#include <QObject>
#include <QPoint>

#include <chrono>
#include <functional>

namespace telvo::manager {

/// Notices when the mouse has not moved for [Options] Timeout. The keyboard does not count.
class TInactivityWatch : public QObject {
    Q_OBJECT

public:
    explicit TInactivityWatch(std::function<QPoint()> cursorPosition);

    /// Starts afresh, or stops, as the settings say now.
    void Arm();
    void Stop() { FTimer.Stop(); }

signals:
    void Armed(bool inUse, int minutes);
    /// Every second, until the time is up.
    void Counted(int minutesLeft, const QString& hint);
    /// Once, until the mouse has moved again.
    void Expired();

private:
    void Tick();
    void NoteActivity();
    void ReportTimeLeft();

    std::function<QPoint()> FCursorPosition;
    Timer FTimer;
    QPoint FLastPosition;
    Instant FLastActivity;
    bool FTimedOut = false;
};

QString MinutesRemainingText(int minutes);

} // namespace telvo::manager
