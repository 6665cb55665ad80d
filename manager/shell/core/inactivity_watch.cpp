#include "manager/shell/core/inactivity_watch.h"

#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"

namespace telvo::manager {

using namespace std::chrono_literals;

namespace {

int WholeMinutes(std::chrono::seconds span)
{
    return static_cast<int>(span / 1min);
}

std::chrono::seconds SecondsSince(Instant start)
{
    return std::chrono::floor<std::chrono::seconds>(Clock::Since(start));
}

} // namespace

QString MinutesRemainingText(int minutes)
{
    return QString("%1 minutes remaining in user timeout.").arg(minutes);
}

TInactivityWatch::TInactivityWatch(std::function<QPoint()> cursorPosition)
    : FCursorPosition(std::move(cursorPosition)), FTimer(1s, [this] { Tick(); })
{
}

void TInactivityWatch::Arm()
{
    const GeneralOptions& options = Settings().options;
    const int minutes = WholeMinutes(options.timeout);
    FTimedOut = false;
    if (options.useTimeout) {
        NoteActivity();
        FTimer.Start();
        AddStatusMessage(1, QString("User-Inactivity Timeout set to %1 minutes.").arg(minutes));
    } else {
        FTimer.Stop();
    }
    emit Armed(options.useTimeout, minutes);
}

void TInactivityWatch::Tick()
{
    if (FCursorPosition() != FLastPosition || !Settings().options.useTimeout) {
        if (FTimedOut)
            Arm();
        NoteActivity();
    } else if (!FTimedOut && SecondsSince(FLastActivity) > Settings().options.timeout) {
        FTimedOut = true;
        emit Expired();
        return;
    }
    if (!FTimedOut)
        ReportTimeLeft();
}

void TInactivityWatch::NoteActivity()
{
    FLastPosition = FCursorPosition();
    FLastActivity = Clock::Now();
}

void TInactivityWatch::ReportTimeLeft()
{
    const int minutes = WholeMinutes(Settings().options.timeout - SecondsSince(FLastActivity));
    if (minutes > 1) {
        emit Counted(minutes, MinutesRemainingText(minutes));
        return;
    }
    const QString warning = "Less than one minute remaining in user timeout!";
    AddStatusMessage(1, warning);
    emit Counted(minutes, warning);
}

} // namespace telvo::manager
